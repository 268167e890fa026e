// The working page as the quick writes see it: its size from the BIOS, and
// how far a write may run before it leaves the page or the adapter's video
// memory. Private to the screen layer.
#pragma once
#include <algorithm>
#include <cstdint>

#include "video/query.h"
#include "video/video.h"

namespace vyx::detail {

// Text video memory each adapter class has behind its segment.
constexpr int64_t MDA_TEXT_MEMORY = 0x1000;
constexpr int64_t CGA_TEXT_MEMORY = 0x4000;
constexpr int64_t EGA_VGA_TEXT_MEMORY = 0x8000;

inline int64_t text_memory_bytes(int adapter) {
    switch (adapter) {
        case ADAPTER_MDA:
            return MDA_TEXT_MEMORY;
        case ADAPTER_CGA:
            return CGA_TEXT_MEMORY;
        default:
            return EGA_VGA_TEXT_MEMORY;
    }
}

// Whether the cell at (row, col) of `page` lies in the adapter's text
// memory, by the cell address formula taken without its 16-bit wrap. Uses
// the row length of the last video_query.
inline bool in_text_memory(int row, int col, int page, unsigned page_size) {
    const int64_t at = int64_t{page} * page_size + (int64_t{row} - 1) * video.row_bytes +
                       (int64_t{col} - 1) * 2;
    // A cell before the memory's start is as far out as one past its end.
    return static_cast<uint64_t>(at) <= static_cast<uint64_t>(text_memory_bytes(video.adapter) - 2);
}
inline bool in_text_memory(int row, int col, int page) {
    return in_text_memory(row, col, page, page_size());
}

// The attribute byte of a colour pair, and a cell of a character in it.
inline uint16_t attribute(int fg, int bg) {
    return static_cast<uint16_t>(((static_cast<unsigned>(bg) << 4) + static_cast<unsigned>(fg)) &
                                 0xFF);
}
inline cell make_cell(int fg, int bg, int ch) {
    return static_cast<cell>((attribute(fg, bg) << 8) | (static_cast<unsigned>(ch) & 0xFF));
}
inline uint16_t attribute_word(int fg, int bg) {
    return static_cast<uint16_t>(attribute(fg, bg) << 8);
}

// The cells of the working page lie row after row; a write is accepted when
// it starts on one of them and is cut where they end, so nothing lands past
// the page or outside video memory.
struct PageView {
    int rows = 0;
    int cols = 0;
    int64_t cells = 0;  // cells from (1, 1) that belong to the page and exist

    // Index of (row, col) among the page's cells, or -1 when the position
    // is not a start a write accepts: above row 1, left of column 1, or
    // past the last cell. A column past the last one continues on the next
    // row, as the cells follow each other.
    int64_t start(int row, int col) const {
        if (row < 1 || col < 1) return -1;
        int64_t index = (int64_t{row} - 1) * cols + (int64_t{col} - 1);
        return index < cells ? index : -1;
    }
    // Cells a rightward run from `index` may cover.
    int64_t room(int64_t index) const { return cells - index; }
    // Cells a downward run from `index` may cover.
    int64_t column_room(int64_t index) const { return (cells - index + cols - 1) / cols; }
};

// Brings the video context up to date (video_query) and describes the
// working page; false outside a text mode, when nothing may be written.
inline bool open_page(PageView& page) {
    if (query_video(page.rows, page.cols) == 0) return false;
    page.cells = 0;
    if (page.rows < 1 || page.cols < 1) return true;
    int64_t base = cell_offset(1, 1, video.work_page);
    int64_t memory = text_memory_bytes(video.adapter);
    if (base < memory) page.cells = std::min(int64_t{page.rows} * page.cols, (memory - base) / 2);
    return true;
}

}  // namespace vyx::detail
