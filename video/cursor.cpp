// The hardware cursor, clearing the screen and the number of text rows,
// all through the video BIOS.
#include "video/cursor.h"

#include <cstdint>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "video/video.h"

namespace vyx {

namespace {

constexpr uint8_t VIDEO_BIOS = 0x10;

// Start line 10h is past the last line of any character cell: no cursor.
constexpr int HIDDEN_START = 0x10;
constexpr uint8_t LIGHT_GREY_ON_BLACK = 0x07;
constexpr uint8_t CURSOR_EMULATION_OFF = 0x01;  // bit 0 of the EGA information byte

// ROM fonts the character generator loads, by character height.
struct RomFont {
    int height;
    uint16_t ax;  // function 11h with the load subfunction in AL
    int lowest_adapter;
};
constexpr RomFont ROM_FONTS[] = {
    {8, 0x1112, ADAPTER_EGA},   // 8x8: 43 rows on an EGA, 50 on a VGA
    {14, 0x1111, ADAPTER_EGA},  // 8x14: 25 rows on an EGA, 28 on a VGA
    {16, 0x1114, ADAPTER_VGA},  // 8x16: 25 rows, VGA only
};

// What these operations last read through get_mode.
struct ModeScratch {
    int cols = 0;
    int mode = 0;
    int page = 0;
};
ModeScratch scratch;

void ensure_video() {
    if (video_ready() == 0) video_init(1);
}

int displayed_page() { return get_mode(&scratch.cols, &scratch.mode, &scratch.page); }

void bios(pc::Regs& r) { pc::int86(VIDEO_BIOS, r); }

// Function 03h for the displayed page: CH, CL the shape; DH, DL the
// position from 0.
pc::Regs read_cursor() {
    ensure_video();
    pc::Regs r;
    r.set_ah(0x03);  // read cursor position and shape
    r.set_bh(static_cast<uint8_t>(displayed_page()));
    bios(r);
    return r;
}

}  // namespace

void set_cursor_shape(int start, int end) {
    ensure_video();
    if (start == 0 && end == 0) start = HIDDEN_START;
    pc::Regs r;
    r.set_ah(0x01);  // set cursor shape
    r.set_ch(static_cast<uint8_t>(start));
    r.set_cl(static_cast<uint8_t>(end));
    bios(r);
}

void get_cursor_shape(int* start, int* end) {
    const pc::Regs r = read_cursor();
    *start = r.ch();
    *end = r.cl();
}

void set_cursor(int row, int col) {
    ensure_video();
    pc::Regs r;
    r.set_ah(0x02);  // set cursor position
    r.set_bh(static_cast<uint8_t>(displayed_page()));
    r.set_dh(static_cast<uint8_t>(row - 1));
    r.set_dl(static_cast<uint8_t>(col - 1));
    bios(r);
}

void get_cursor(int* row, int* col) {
    const pc::Regs r = read_cursor();
    *row = r.dh() + 1;
    *col = r.dl() + 1;
}

int get_cursor_char() {
    ensure_video();
    pc::Regs r;
    r.set_ah(0x08);  // read character and attribute at the cursor
    r.set_bh(static_cast<uint8_t>(get_page()));
    bios(r);
    return r.al();
}

void cls() {
    int rows = 0, cols = 0;
    if (video_query(&rows, &cols) == 0) return;
    pc::Regs r;
    r.set_ah(0x06);  // scroll up; AL 0 blanks the whole region
    r.set_al(0);
    r.set_bh(LIGHT_GREY_ON_BLACK);
    r.cx = 0;
    r.set_dh(static_cast<uint8_t>(rows - 1));
    r.set_dl(static_cast<uint8_t>(cols - 1));
    bios(r);
    set_cursor(1, 1);
}

void set_font_rows(int block, int height) {
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    if (video.adapter == ADAPTER_MDA || video.adapter == ADAPTER_CGA) return;
    int start = 0, end = 0;
    get_cursor_shape(&start, &end);
    const RomFont* font = nullptr;
    for (const RomFont& f : ROM_FONTS) {
        if (f.height == height && video.adapter >= f.lowest_adapter) font = &f;
    }
    if (font == nullptr) return;

    pc::Regs r;
    r.ax = font->ax;  // character generator: load a ROM font and set the rows
    r.set_bl(static_cast<uint8_t>(block));
    bios(r);

    pc::FarPtr info = pc::bda::at(pc::bda::EGA_INFO);
    uint8_t bits = pc::peekb(info);
    bits = height == 8 ? (bits | CURSOR_EMULATION_OFF) : (bits & ~CURSOR_EMULATION_OFF);
    pc::pokeb(info, bits);
    set_cursor_shape(start, end);
}

}  // namespace vyx
