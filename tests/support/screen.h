// Reading the emulated screen back in the tests, one way for every test
// folder: a cell, its character and its attribute, a run of a row as text,
// the cells of a page, and backgrounds that make any stray write show.
//
// Cells are read straight from video memory where the BIOS keeps them,
// through the data area's columns and page size, not through the library
// under test (which may not have looked at the screen yet). Rows and columns
// are 1-based; the page is 0 unless one is given. Text is the cells' code
// page 437 bytes, one char each; the screen as a person sees it (UTF-8, a
// line a row) is host::screen_text(). Reading never powers a PC on: the
// tests read the PC their session powered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/screen.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace vyx::testing {

// ---------------------------------------------------------------- cells

// Text columns as the BIOS data area holds them (the cells are addressed by
// them); the rows are those the adapter shows, host::screen_rows().
inline int screen_cols() { return pc::peekw(pc::bda::at(pc::bda::COLUMNS)); }

// The cell at (row, col) of `page`: character low, attribute high.
inline uint16_t cell_at(int row, int col, int page = 0) {
    const unsigned cols = pc::peekw(pc::bda::at(pc::bda::COLUMNS));
    const unsigned page_size = pc::peekw(pc::bda::at(pc::bda::PAGE_SIZE));
    const auto offset =
        static_cast<uint16_t>(page * page_size + ((row - 1) * cols + (col - 1)) * 2);
    return pc::peekw({static_cast<uint16_t>(pc::video_base() >> 4), offset});
}
// The character (0-255) and the attribute of that cell.
inline int char_at(int row, int col, int page = 0) { return cell_at(row, col, page) & 0xFF; }
inline int attr_at(int row, int col, int page = 0) { return cell_at(row, col, page) >> 8; }

// The attribute byte of `fg` on `bg`.
constexpr int attr(int fg, int bg) { return (bg << 4 | fg) & 0xFF; }

// `count` characters of `row` from column `col`; a negative count: to the
// end of the row.
inline std::string row_text(int row, int col = 1, int count = -1, int page = 0) {
    if (count < 0) count = screen_cols() - col + 1;
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(char_at(row, c, page));
    return s;
}

// Rows `top`..`bottom`, columns `left`..`right` of `page` as a person sees
// them: each cell's glyph in UTF-8, a line a row, each ended by a newline.
// What a test states as a raw-string literal of the drawing it expects.
inline std::string area_text(int top, int left, int bottom, int right, int page = 0) {
    std::string s;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            s += host::cp437_to_utf8(static_cast<uint8_t>(char_at(r, c, page)));
        s += '\n';
    }
    return s;
}
// The same area's attributes: two hex digits a cell, a line a row.
inline std::string area_attributes(int top, int left, int bottom, int right, int page = 0) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const int a = attr_at(r, c, page);
            s += digits[a >> 4];
            s += digits[a & 0xF];
        }
        s += '\n';
    }
    return s;
}

// Every cell of `page` (`rows` x `cols`; 0: the screen's), row after row.
inline std::vector<uint16_t> page_cells(int page = 0, int rows = 0, int cols = 0) {
    if (rows == 0) rows = host::screen_rows();
    if (cols == 0) cols = screen_cols();
    std::vector<uint16_t> cells;
    cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) cells.push_back(cell_at(r, c, page));
    return cells;
}

// ---------------------------------------------------------------- backgrounds

// Every word of video memory set to `value`, a cell no write of the tests
// produces, so that any change shows.
inline void fill_video_memory(uint16_t value = 0x7A2E) {
    const auto seg = static_cast<uint16_t>(pc::video_base() >> 4);
    pc::fill_words({seg, 0}, value, pc::video_size() / 2);
}

// A background in which no two neighbouring cells are alike, so that a cell
// put back in the wrong place shows.
inline uint16_t background_cell(int row, int col, int page = 0) {
    return static_cast<uint16_t>(((row * 7 + col * 3 + page * 5) % 15 + 1) << 8 |
                                 ('!' + (row * 31 + col) % 90));
}
// Paints that background on `page`, `rows` x `cols` (0: the screen's).
inline void paint_background(int page = 0, int rows = 0, int cols = 0) {
    if (rows == 0) rows = host::screen_rows();
    if (cols == 0) cols = screen_cols();
    const unsigned page_size = pc::peekw(pc::bda::at(pc::bda::PAGE_SIZE));
    const auto seg = static_cast<uint16_t>(pc::video_base() >> 4);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            pc::pokew({seg, static_cast<uint16_t>(page * page_size + ((r - 1) * cols + (c - 1)) * 2)},
                      background_cell(r, c, page));
}

}  // namespace vyx::testing
