// The colours each card puts on its display, and how an attribute byte
// becomes a foreground, a background and an underline.
#pragma once
#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace vyx::render {

// The 16 text colours of the CGA, EGA, VGA and MCGA at their power-on
// palette: two bits per gun at 00h/AAh/FFh with intensity adding 55h, and
// colour 6 brown (the green gun halved) rather than dark yellow.
// clang-format off
inline constexpr std::array<uint32_t, 16> COLOUR_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// clang-format on

// A monochrome display has three levels: off, normal and intense. The MDA's
// display is green phosphor; the VGA in mode 7 drives a grey one.
struct MonoLevels {
    uint32_t normal, intense;
};
inline constexpr MonoLevels MDA_GREEN = {0x00AA00, 0x55FF55};
inline constexpr MonoLevels VGA_GREY = {0xAAAAAA, 0xFFFFFF};

// How one attribute byte looks.
struct Look {
    uint32_t fg = 0, bg = 0;  // 0xRRGGBB
    bool blinks = false;      // the foreground shows only in the blink-on phase
    bool underline = false;   // the monochrome underline
};

// The look of an attribute in a colour text mode: bits 0-3 foreground, 4-6
// background, bit 7 blink (when `blink`) or the background's intensity.
Look colour_look(uint8_t attr, bool blink);
// The look of an attribute in the monochrome mode, as the MDA decodes it:
// background 7 with foreground 0 is reverse video; foreground 0 otherwise
// shows nothing; foreground 1 is underlined; bit 3 intensifies the
// foreground; bit 7 blinks, or (blink off) intensifies a reverse background.
// Other backgrounds read as black.
Look mono_look(uint8_t attr, bool blink, const MonoLevels& levels);

// The look of an attribute on this screen (mode 7 is monochrome; the MDA's
// levels are green, the VGA's grey).
Look look_of(uint8_t attr, pc::Adapter adapter, uint8_t mode, bool blink);

}  // namespace vyx::render
