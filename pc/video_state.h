// Shared by the video BIOS files only: the adapter's registers and the BIOS
// data area fields the services read and write.
#pragma once
#include <array>
#include <cstdint>

#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/video_tables.h"

namespace vyx::pc::video {

// The card's own registers: what the display shows. The BIOS keeps its own
// view in the data area; these follow the BIOS calls that program the card.
struct Registers {
    const AdapterInfo* card = nullptr;
    uint8_t mode = 3;
    int rows = 25;
    int columns = 80;
    int char_height = 8;
    int page = 0;                 // displayed page
    uint16_t display_start = 0;   // bytes into video memory (the displayed page)
    uint16_t cursor_location = 0; // cells from the start of video memory
    uint8_t cursor_start = 6;
    uint8_t cursor_end = 7;
    bool blink = true;
    std::array<uint8_t, 8> font_blocks{};
    uint64_t bells = 0;
    uint64_t print_screens = 0;
    // Port 3DAh: bit 3 as the last read saw it (-1: not read yet).
    int last_retrace_bit = -1;
    uint64_t last_status_read_ns = 0;  // when it was read last
};

Registers& regs();

// ---------------------------------------------------------------- data area

inline uint8_t bda_byte(uint16_t offset) { return peekb(bda::at(offset)); }
inline uint16_t bda_word(uint16_t offset) { return peekw(bda::at(offset)); }
inline void set_bda_byte(uint16_t offset, uint8_t v) { pokeb(bda::at(offset), v); }
inline void set_bda_word(uint16_t offset, uint16_t v) { pokew(bda::at(offset), v); }

// The BIOS's view of the current mode, from the data area.
struct ModeView {
    const ModeInfo* info;  // null when the data area holds a mode no card has
    int columns;
    int rows;
    uint16_t page_size;
    int pages;
    uint16_t segment;
};
ModeView current_mode();

// Cursor of `page` (0-7) from the data area, 0-based.
struct CursorPos {
    int row;
    int col;
};
CursorPos cursor_of(int page);
void set_cursor_of(int page, CursorPos pos);

// Far address of the cell at (row, col) of `page` in the current mode.
FarPtr cell_at(const ModeView& m, int page, int row, int col);

// Programs the card's cursor location from the active page's cursor.
void sync_hardware_cursor();

// ---------------------------------------------------------------- services

// Function 00h without the register block: sets `mode` (bit 7: keep
// memory). False when the card does not have the mode.
bool set_mode(uint8_t mode_and_flag, bool tell_console);
void set_cursor_shape(uint8_t start, uint8_t end);

// Scrolls the rectangle (rows top..bottom, columns left..right, 0-based,
// inclusive) of `page` up (positive `lines`) or down (negative) with blank
// cells of `attr`; `lines` 0 blanks it.
void scroll_window(int page, int lines, uint8_t attr, int top, int left, int bottom, int right);

void read_cell(Regs& r);        // 08h
void write_cells(Regs& r, bool with_attr);  // 09h, 0Ah
void teletype(Regs& r);         // 0Eh
void scroll_up(Regs& r);        // 06h
void scroll_down(Regs& r);      // 07h

void install_status_port();

}  // namespace vyx::pc::video
