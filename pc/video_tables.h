// The display adapters and video modes of the emulated PC, as constexpr
// tables: what each card has, and what each mode sets in the BIOS data area.
#pragma once
#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace vyx::pc::video {

// One bit per adapter, for the modes table.
enum AdapterBit : uint8_t {
    ON_MDA = 1u << 0,
    ON_CGA = 1u << 1,
    ON_EGA = 1u << 2,
    ON_VGA = 1u << 3,
    ON_MCGA = 1u << 4,
};

constexpr uint8_t adapter_bit(Adapter a) { return static_cast<uint8_t>(1u << static_cast<int>(a)); }

// What one card is. The EGA is a colour EGA with an enhanced colour display
// and 256 KiB; the VGA and MCGA have colour displays unless mode 7 is set.
struct AdapterInfo {
    Adapter adapter;
    uint32_t colour_text_size;   // bytes of text memory mapped at B8000h (0: none)
    uint32_t mono_text_size;     // bytes of text memory mapped at B0000h in mode 7 (0: none)
    uint16_t equipment_video;    // equipment word bits 4-5 this card's BIOS reports
    bool ega_bios;               // answers 12h/BL=10h, keeps 0040:0084-0088
    bool combination_bios;       // answers 1Ah/AL=00h
    uint8_t colour_display_code; // 1Ah answer with a colour display
    uint8_t mono_display_code;   // 1Ah answer in mode 7
    uint16_t text_scan_lines;    // scan lines of the colour text modes (font loads divide it)
    uint8_t text_char_height;    // scan lines per character after a colour text mode set
    uint8_t mono_char_height;    // the same for mode 7
    uint8_t ega_info;            // 0040:0087 after power-on (EGA BIOS only)
    uint8_t ega_switches;        // 0040:0088: feature bits high, switches low
    uint8_t vga_flags;           // 0040:0089
    uint8_t dcc_index;           // 0040:008A
    uint32_t frame_ns;           // one display frame (the vertical retrace period)
    uint32_t retrace_ns;         // how long bit 3 of 3DAh stays 1 each frame
    uint16_t scan_lines_total;   // lines per frame, blanking included (horizontal timing)
};

constexpr uint16_t EQUIP_VIDEO_MASK = 0x0030;
constexpr uint16_t EQUIP_EGA_OR_VGA = 0x0000;
constexpr uint16_t EQUIP_COLOUR_80 = 0x0020;
constexpr uint16_t EQUIP_MONO = 0x0030;

constexpr uint32_t KIB = 1024;

// Frame rates: 60 Hz for the 200- and 350-line displays, 70 Hz for the
// 400-line ones, 50 Hz for the monochrome display.
constexpr std::array<AdapterInfo, 5> ADAPTERS = {{
    {.adapter = Adapter::MDA, .colour_text_size = 0, .mono_text_size = 4 * KIB,
     .equipment_video = EQUIP_MONO, .ega_bios = false, .combination_bios = false,
     .colour_display_code = 0, .mono_display_code = 0,
     .text_scan_lines = 0, .text_char_height = 0, .mono_char_height = 0,
     .ega_info = 0, .ega_switches = 0, .vga_flags = 0, .dcc_index = 0,
     .frame_ns = 20'000'000, .retrace_ns = 1'200'000, .scan_lines_total = 370},
    {.adapter = Adapter::CGA, .colour_text_size = 16 * KIB, .mono_text_size = 0,
     .equipment_video = EQUIP_COLOUR_80, .ega_bios = false, .combination_bios = false,
     .colour_display_code = 0, .mono_display_code = 0,
     .text_scan_lines = 0, .text_char_height = 0, .mono_char_height = 0,
     .ega_info = 0, .ega_switches = 0, .vga_flags = 0, .dcc_index = 0,
     .frame_ns = 16'666'667, .retrace_ns = 1'200'000, .scan_lines_total = 262},
    {.adapter = Adapter::EGA, .colour_text_size = 32 * KIB, .mono_text_size = 0,
     .equipment_video = EQUIP_EGA_OR_VGA, .ega_bios = true, .combination_bios = false,
     .colour_display_code = 0, .mono_display_code = 0,
     .text_scan_lines = 350, .text_char_height = 14, .mono_char_height = 14,
     .ega_info = 0x60, .ega_switches = 0x09, .vga_flags = 0, .dcc_index = 0,
     .frame_ns = 16'666'667, .retrace_ns = 1'200'000, .scan_lines_total = 364},
    {.adapter = Adapter::VGA, .colour_text_size = 32 * KIB, .mono_text_size = 32 * KIB,
     .equipment_video = EQUIP_EGA_OR_VGA, .ega_bios = true, .combination_bios = true,
     .colour_display_code = 0x08, .mono_display_code = 0x07,
     .text_scan_lines = 400, .text_char_height = 16, .mono_char_height = 16,
     .ega_info = 0x60, .ega_switches = 0xF9, .vga_flags = 0x11, .dcc_index = 0x0B,
     .frame_ns = 14'285'714, .retrace_ns = 1'200'000, .scan_lines_total = 449},
    {.adapter = Adapter::MCGA, .colour_text_size = 32 * KIB, .mono_text_size = 0,
     .equipment_video = EQUIP_COLOUR_80, .ega_bios = false, .combination_bios = true,
     .colour_display_code = 0x0C, .mono_display_code = 0x0B,
     .text_scan_lines = 400, .text_char_height = 16, .mono_char_height = 0,
     .ega_info = 0, .ega_switches = 0, .vga_flags = 0, .dcc_index = 0,
     .frame_ns = 14'285'714, .retrace_ns = 1'200'000, .scan_lines_total = 449},
}};

constexpr const AdapterInfo& adapter_info(Adapter a) { return ADAPTERS[static_cast<int>(a)]; }

static_assert([] {
    for (int i = 0; i < 5; ++i)
        if (static_cast<int>(ADAPTERS[i].adapter) != i) return false;
    return true;
}(), "ADAPTERS is indexed by Adapter");

// One video mode: geometry, whether it is text, and the cards that have it.
struct ModeInfo {
    uint8_t mode;
    uint8_t columns;
    uint8_t rows;               // text rows with the mode's own font
    bool text;
    bool mono;                  // mode 7: memory at B0000h, CRTC at 3B4h
    uint16_t page_size;         // bytes per page, as the BIOS data area gives it
    uint8_t pages_small;        // pages on the CGA (16 KiB) or MDA
    uint8_t pages_large;        // pages on the EGA, VGA and MCGA (32 KiB)
    uint8_t mode_control;       // 0040:0065 (bit 5: blink enabled)
    uint8_t graphics_char_height;  // character cell of a graphics mode (text: by adapter)
    uint8_t available;          // AdapterBit mask
};

// clang-format off
constexpr std::array<ModeInfo, 14> MODES = {{
    // mode  cols rows text   mono   page     small large ctrl  h   cards
    {0x00,   40,  25,  true,  false, 0x0800,  8,    8,    0x2C, 0,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x01,   40,  25,  true,  false, 0x0800,  8,    8,    0x28, 0,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x02,   80,  25,  true,  false, 0x1000,  4,    8,    0x2D, 0,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x03,   80,  25,  true,  false, 0x1000,  4,    8,    0x29, 0,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x04,   40,  25,  false, false, 0x4000,  1,    1,    0x2A, 8,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x05,   40,  25,  false, false, 0x4000,  1,    1,    0x2E, 8,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x06,   80,  25,  false, false, 0x4000,  1,    1,    0x1E, 8,  ON_CGA | ON_EGA | ON_VGA | ON_MCGA},
    {0x07,   80,  25,  true,  true,  0x1000,  1,    8,    0x29, 0,  ON_MDA | ON_VGA},
    {0x0D,   40,  25,  false, false, 0x2000,  0,    8,    0x29, 8,  ON_EGA | ON_VGA},
    {0x0E,   80,  25,  false, false, 0x4000,  0,    4,    0x29, 8,  ON_EGA | ON_VGA},
    {0x0F,   80,  25,  false, false, 0x8000,  0,    2,    0x29, 14, ON_EGA | ON_VGA},
    {0x10,   80,  25,  false, false, 0x8000,  0,    2,    0x29, 14, ON_EGA | ON_VGA},
    {0x11,   80,  30,  false, false, 0xA000,  0,    1,    0x29, 16, ON_VGA | ON_MCGA},
    {0x13,   40,  25,  false, false, 0xFA00,  0,    1,    0x29, 8,  ON_VGA | ON_MCGA},
}};
// clang-format on

// Mode 12h sits between 11h and 13h on the VGA only; kept apart so the table
// above reads as the MCGA's list too.
constexpr ModeInfo MODE_12H = {0x12, 80, 30, false, false, 0xA000, 0, 1, 0x29, 16, ON_VGA};

// The mode's entry, or null when no card has it.
constexpr const ModeInfo* find_mode(uint8_t mode) {
    if (mode == MODE_12H.mode) return &MODE_12H;
    for (const ModeInfo& m : MODES)
        if (m.mode == mode) return &m;
    return nullptr;
}

// The mode's entry when `a` has it, else null.
constexpr const ModeInfo* mode_on(Adapter a, uint8_t mode) {
    const ModeInfo* m = find_mode(mode);
    return m && (m->available & adapter_bit(a)) ? m : nullptr;
}

// Pages the mode has on the card.
constexpr int pages_of(const ModeInfo& m, Adapter a) {
    return (a == Adapter::MDA || a == Adapter::CGA) ? m.pages_small : m.pages_large;
}

// Scan lines per character with the mode's own font on the card: the CGA's
// 8-line cell, the MDA's 14, and the EGA/VGA/MCGA ROM font for the mode.
constexpr uint8_t char_height_of(const ModeInfo& m, Adapter a) {
    if (!m.text) return m.graphics_char_height;
    if (a == Adapter::MDA) return 14;
    if (a == Adapter::CGA) return 8;
    const AdapterInfo& info = adapter_info(a);
    return m.mono ? info.mono_char_height : info.text_char_height;
}

}  // namespace vyx::pc::video
