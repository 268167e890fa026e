// Quick screen writes: each call re-reads the mode, forms the first cell's
// address by the cell address formula and hands the work to one primitive.
//
// Beyond what callers are promised, every write stays on the working page:
// a write that starts above row 1, left of column 1 or past the page's last
// cell is refused (0); a run longer than the rest of the page is cut at the
// page's last cell; a count below 1 writes nothing and answers 1.
// Rectangles are cut to the screen.
#include "video/qwrite.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "video/page_view.h"
#include "video/video.h"
#include "video/vm.h"

namespace vyx {

namespace {

using detail::PageView;

pc::FarPtr address_of(int row, int col) { return cell_address(row, col, video.work_page); }

// At most `room` characters of `str`: the string itself when it fits, else
// a copy cut to fit (kept in `cut`).
const char* fit(const char* str, int64_t room, std::string& cut) {
    const void* end = std::memchr(str, '\0', static_cast<size_t>(room) + 1);
    if (end != nullptr) return str;
    cut.assign(str, static_cast<size_t>(room));
    return cut.c_str();
}

int clipped_count(int64_t count, int64_t room) { return static_cast<int>(std::min(count, room)); }

int put_string(int row, int col, int fg, int bg, const char* str, bool vertical) {
    PageView page;
    if (!detail::open_page(page)) return 0;
    if (col == CENTER) {
        if (vertical) {
            col = page.cols / 2;
        } else {
            int64_t centred = page.cols / 2 - static_cast<int64_t>(std::strlen(str) / 2);
            // A string wider than the screen starts at its left edge.
            col = static_cast<int>(std::max<int64_t>(centred, 1));
        }
    }
    int64_t start = page.start(row, col);
    if (start < 0) return 0;
    std::string cut;
    uint16_t attr = detail::attribute_word(fg, bg);
    if (vertical) {
        vm_vputs(address_of(row, col), fit(str, page.column_room(start), cut), attr);
    } else {
        vm_puts(address_of(row, col), fit(str, page.room(start), cut), attr);
    }
    return 1;
}

}  // namespace

int qputc(int row, int col, int fg, int bg, int ch) {
    PageView page;
    if (!detail::open_page(page)) return 0;
    if (row > page.rows || col > page.cols) return 0;
    if (page.start(row, col) < 0) return 0;
    vm_cell(address_of(row, col), detail::make_cell(fg, bg, ch));
    return 1;
}

int qputs(int row, int col, int fg, int bg, const char* str) {
    return put_string(row, col, fg, bg, str, false);
}

int qvputs(int row, int col, int fg, int bg, const char* str) {
    return put_string(row, col, fg, bg, str, true);
}

int qputs_block(int row, int col, int fg, int bg, const char* const* lines) {
    for (int i = 0; lines[i] != nullptr; ++i) {
        int64_t line_row = int64_t{row} + i;
        if (line_row > INT_MAX) return 0;  // far below the screen: refused like any such row
        if (qputs(static_cast<int>(line_row), col, fg, bg, lines[i]) == 0) return 0;
    }
    return 1;
}

int qprintf(int row, int col, int fg, int bg, const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::vsnprintf(print_buf, PRINT_BUF_SIZE, format, values);
    va_end(values);
    return qputs(row, col, fg, bg, print_buf);
}

int qvprintf(int row, int col, int fg, int bg, const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::vsnprintf(print_buf, PRINT_BUF_SIZE, format, values);
    va_end(values);
    return qvputs(row, col, fg, bg, print_buf);
}

int qfill(int top, int left, int bottom, int right, int fg, int bg, int ch) {
    PageView page;
    if (!detail::open_page(page)) return 0;
    if (bottom < top || right < left) return 1;
    int t = std::max(top, 1);
    int l = std::max(left, 1);
    int b = std::min(bottom, page.rows);
    int r = std::min(right, page.cols);
    // Rows whose cells are not all in video memory (a page partly past its
    // end) are left out.
    while (b >= t && (int64_t{b} - 1) * page.cols + r > page.cells) --b;
    if (t > b || l > r) return 0;
    vm_fill(b - t + 1, r - l + 1, address_of(t, l), detail::make_cell(fg, bg, ch));
    return 1;
}

int qhline(int row, int col, int fg, int bg, int ch, int count) {
    PageView page;
    if (!detail::open_page(page)) return 0;
    if (count < 1) return 1;
    int64_t start = page.start(row, col);
    if (start < 0) return 0;
    vm_hfill(clipped_count(count, page.room(start)), detail::make_cell(fg, bg, ch),
             address_of(row, col));
    return 1;
}

int qvline(int row, int col, int fg, int bg, int ch, int count) {
    PageView page;
    if (!detail::open_page(page)) return 0;
    if (count < 1) return 1;
    int64_t start = page.start(row, col);
    if (start < 0) return 0;
    vm_vfill(clipped_count(count, page.column_room(start)), detail::make_cell(fg, bg, ch),
             address_of(row, col));
    return 1;
}

int qattr(int row, int col, int fg, int bg, int count) {
    PageView page;
    if (!detail::open_page(page)) return 0;
    // The one clip callers rely on: the run stops at the right edge.
    int64_t cells = count;
    if (int64_t{col} + cells - 1 > page.cols) cells = int64_t{page.cols} - col + 1;
    if (cells < 1) return 1;
    int64_t start = page.start(row, col);
    if (start < 0) return 0;
    vm_recolor(address_of(row, col), clipped_count(cells, page.room(start)),
               detail::attribute_word(fg, bg));
    return 1;
}

}  // namespace vyx
