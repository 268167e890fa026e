// The video context: adapter detection (once), the working and displayed
// pages, the BIOS mode, and the cell address formula.
#include "video/video.h"

#include <iterator>

#include "pc/crt.h"
#include "pc/machine.h"
#include "pc/regs.h"
#include "video/query.h"

namespace vyx {

namespace {

using detail::MONO_TEXT_MODE;
using detail::PAGE_SIZE_CELL;
using detail::ROWS_CELL;
using detail::SEGMENT_COLOUR;
using detail::SEGMENT_MONO;
using detail::take_mode;
using detail::text_segment;

constexpr uint8_t VIDEO_BIOS = 0x10;
constexpr uint8_t EQUIPMENT_SERVICE = 0x11;

constexpr uint8_t DISPLAY_COMBINATION_ANSWER = 0x1A;  // AL after AX = 1A00h when supported
constexpr uint8_t EGA_INFO_QUERY = 0x10;              // BL for AH = 12h
constexpr uint16_t EQUIPMENT_VIDEO_BITS = 0x30;       // bits 4-5 of the equipment word
constexpr uint16_t EQUIPMENT_MONOCHROME = 0x30;       //   both set: 80x25 monochrome

// Active display codes of the display-combination call and the segment of
// the text memory each display uses.
struct DisplayCode {
    uint8_t code;
    uint16_t segment;
};
constexpr DisplayCode DISPLAY_CODES[] = {
    {0x07, SEGMENT_MONO},    // VGA, monochrome analog display
    {0x08, SEGMENT_COLOUR},  // VGA, colour analog display
    {0x0A, SEGMENT_COLOUR},  // MCGA, digital colour display
    {0x0B, SEGMENT_MONO},    // MCGA, monochrome analog display
    {0x0C, SEGMENT_COLOUR},  // MCGA, colour analog display
};
static_assert(std::size(DISPLAY_CODES) == 5);

// Highest page a text mode allows, by mode group and adapter class.
struct PageLimit {
    int small_adapters;  // ADAPTER_MDA, ADAPTER_CGA
    int large_adapters;  // ADAPTER_EGA, ADAPTER_VGA
};
constexpr PageLimit PAGE_LIMIT_40_COLUMNS = {7, 15};  // modes 0 and 1
constexpr PageLimit PAGE_LIMIT_80_COLUMNS = {3, 7};   // modes 2 and 3

void detect_adapter() {
    pc::Regs r;
    r.ax = 0x1A00;  // read display combination
    pc::int86(VIDEO_BIOS, r);
    if (r.al() == DISPLAY_COMBINATION_ANSWER) {
        video.adapter = ADAPTER_VGA;
        video.snow = 0;
        for (const DisplayCode& d : DISPLAY_CODES) {
            if (d.code == r.bl()) video.segment = d.segment;
        }
    }
    if (video.adapter == 0) {
        pc::Regs e;
        e.set_ah(0x12);  // alternate select: EGA information
        e.set_bl(EGA_INFO_QUERY);
        pc::int86(VIDEO_BIOS, e);
        if (e.bl() == EGA_INFO_QUERY) {
            pc::Regs q;
            pc::int86(EQUIPMENT_SERVICE, q);
            bool mono = (q.ax & EQUIPMENT_VIDEO_BITS) == EQUIPMENT_MONOCHROME;
            video.segment = mono ? SEGMENT_MONO : SEGMENT_COLOUR;
            video.adapter = mono ? ADAPTER_MDA : ADAPTER_CGA;
            video.snow = mono ? 0 : 1;
        } else {
            video.snow = 0;
            video.adapter = ADAPTER_EGA;
            if (e.bh() == 0) video.segment = SEGMENT_COLOUR;
            if (e.bh() == 1) video.segment = SEGMENT_MONO;
        }
    }
}

// A display code the table does not know leaves no segment; every write
// needs one, so take it from the mode on display: the monochrome text mode
// lives at B000h, every colour mode at B800h.
void settle_segment() {
    if (video.segment != 0) return;
    int cols = 0, mode = 0, page = 0;
    get_mode(&cols, &mode, &page);
    video.segment = text_segment(mode);
}

// Shared checks of set_page and show_page: the page exists in the current
// text mode on this adapter.
bool page_allowed(int page) {
    if (video.initialized == 0) video_init(1);
    if (page < 0 || video.adapter == ADAPTER_MDA) return false;
    int cols = 0, mode = 0, shown = 0;
    get_mode(&cols, &mode, &shown);
    if (mode < 0 || mode > 3) return false;
    const PageLimit& limit = mode <= 1 ? PAGE_LIMIT_40_COLUMNS : PAGE_LIMIT_80_COLUMNS;
    int highest = video.adapter <= ADAPTER_CGA ? limit.small_adapters : limit.large_adapters;
    return page <= highest;
}

}  // namespace

void video_init(int register_exit) {
    video.initialized = 1;
    video.rows_cell = ROWS_CELL;
    video.page_size_cell = PAGE_SIZE_CELL;
    detect_adapter();
    if (video.adapter > ADAPTER_CGA) {
        pc::Regs r;
        r.set_ah(0x12);  // alternate select: alternate print-screen routine
        r.bx = 0x0020;
        pc::int86(VIDEO_BIOS, r);
    }
    settle_segment();
    if (register_exit != 0 && video_exit_routine != nullptr) crt::atexit(video_exit_routine);
    int cols = 0, mode = 0, page = 0;
    get_mode(&cols, &mode, &page);
    video.row_bytes = static_cast<int16_t>(cols * 2);
    video.work_page = static_cast<int16_t>(page);
}

namespace detail {

int query_video_long(int& rows, int& cols) {
    if (video.initialized == 0) video_init(1);
    int columns = 0, mode = 0, page = 0;
    get_mode(&columns, &mode, &page);
    const int text = take_mode(columns, mode);
    cols = columns;
    rows = video.adapter >= ADAPTER_EGA ? pc::peekb(video.rows_cell) + 1 : 25;
    return text;
}

}  // namespace detail

int video_query(int* rows, int* cols) { return detail::query_video(*rows, *cols); }

int get_page() { return video.work_page; }

unsigned get_video_seg() { return video.segment; }

unsigned get_page_size() { return detail::page_size(); }

int video_ready() { return video.initialized != 0 ? 1 : 0; }

int set_page(int page) {
    if (!page_allowed(page)) return 0;
    video.work_page = static_cast<int16_t>(page);
    return 1;
}

void show_page(int page) {
    if (!page_allowed(page)) return;
    pc::Regs r;
    r.set_ah(0x05);  // select display page
    r.set_al(static_cast<uint8_t>(page));
    pc::int86(VIDEO_BIOS, r);
}

int get_mode(int* cols, int* mode, int* page) {
    const pc::VideoMode now = pc::read_video_mode();  // interrupt 10h, function 0Fh
    *cols = now.columns;
    *mode = now.mode;
    *page = now.page;
    return *page;
}

void set_mode(int mode) {
    pc::Regs r;
    r.set_ah(0x00);  // set video mode
    r.set_al(static_cast<uint8_t>(mode));
    pc::int86(VIDEO_BIOS, r);
}

uint16_t cell_offset(int row, int col, int page) {
    unsigned page_base = static_cast<unsigned>(page) * get_page_size();
    unsigned row_part = (static_cast<unsigned>(row) - 1u) * static_cast<unsigned>(video.row_bytes);
    unsigned col_part = (static_cast<unsigned>(col) - 1u) * 2u;
    return static_cast<uint16_t>(page_base + row_part + col_part);
}

pc::FarPtr cell_address(int row, int col, int page) {
    return {video.segment, cell_offset(row, col, page)};
}

}  // namespace vyx
