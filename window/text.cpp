// Text, titles, clearing, highlight bars and colours in windows. Every write
// raises its window first, so it writes into cells no other window covers.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "video/cursor.h"
#include "video/qwrite.h"
#include "video/video.h"
#include "video/vm.h"
#include "window/stack_internal.h"
#include "window/window.h"

namespace vyx {

namespace {

int attribute_of(int fg, int bg) { return (bg * 16 + fg) & 0xFF; }

bool text_mode() {
    int rows = 0, cols = 0;
    return video_query(&rows, &cols) != 0;
}

// Copies s into print_buf (in place when s already lies there), cut to what
// the buffer holds; its length.
int to_print_buf(const char* s) {
    const size_t len = strnlen(s, PRINT_BUF_SIZE - 1);
    std::memmove(print_buf, s, len);
    print_buf[len] = '\0';
    return static_cast<int>(len);
}

// wputs and wcputs: the text goes in `attribute`.
int put_text(Window* w, int row, int col, int attribute, const char* s) {
    if (w == nullptr || s == nullptr || !text_mode() || w->hidden != 0) return 0;
    int len = to_print_buf(s);
    if (col == CENTER) col = (w->right - w->left) / 2 - len / 2;
    row += w->top;
    col += w->left;
    if (col >= w->right || col <= w->left || row <= w->top || row >= w->bottom) return 0;
    if (col + len >= w->right) {
        len = w->right - col;
        print_buf[len] = '\0';
    }
    if (!w_raise(w)) return 0;
    vm_puts(cell_address(row, col, w->page), print_buf, static_cast<uint16_t>(attribute << 8));
    return 1;
}

}  // namespace

int wputs(Window* w, int row, int col, const char* s) {
    return put_text(w, row, col, w != nullptr ? w->attr & 0xFF : 0, s);
}

int wcputs(Window* w, int row, int col, int fg, int bg, const char* s) {
    return put_text(w, row, col, attribute_of(fg, bg), s);
}

int wprintf(Window* w, int row, int col, const char* format, ...) {
    // Formatted through a scratch buffer, so an argument that is print_buf
    // itself is read before print_buf is written.
    char text[PRINT_BUF_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::memcpy(print_buf, text, sizeof text);
    return wputs(w, row, col, print_buf);
}

int w_block_write(Window* w, int row, int col, const char* const* lines) {
    if (lines == nullptr) return 0;
    for (int i = 0; lines[i] != nullptr; ++i)
        if (!wputs(w, row + i, col, lines[i])) return 0;
    return 1;
}

int wtitle(Window* w, int edge, int align, const char* s) {
    if (!text_mode() || w == nullptr || s == nullptr) return 0;
    if (w->hidden != 0) return 1;
    if (!w_raise(w)) return 0;
    const int len = static_cast<int>(std::strlen(s));
    // At most right - left - 2 columns; a window narrower than three
    // columns has no room for any title.
    const int room = w->right - w->left - 2;
    if (room < 0 || len > room) return 0;
    const int row = edge == 1 ? w->bottom : w->top;
    int col;
    switch (align) {
        case 0:
            col = w->left + 2;
            break;
        case 1:
            col = w->right - len - 1;
            break;
        default:
            col = (w->left + w->right) / 2 - len / 2;
            break;
    }
    WorkPageScope on_window_page(w);
    qputs(row, col, wtitle_fg, wtitle_bg, s);
    return 1;
}

void set_title_colors(int fg, int bg) {
    wtitle_fg = fg & 15;
    wtitle_bg = bg & 15;
}

// wclear and wbar: a hidden window is refused, as the text writes refuse
// it: its cells are not on the screen to be cleared or recoloured. Both
// write on the window's own page, like every other write into a window;
// on any other page they would change cells that belong to no window there
// and leave the window's own cells as they were.
int wclear(Window* w, int inside) {
    if (w == nullptr || !text_mode() || w->hidden != 0) return 0;
    if (!w_raise(w)) return 0;
    set_cursor(w->top + 1, w->left + 1);
    const int edge = inside != 0 ? 1 : 0;
    WorkPageScope on_window_page(w);
    return qfill(w->top + edge, w->left + edge, w->bottom - edge, w->right - edge, w->attr & 15,
                 (w->attr & 240) / 16, ' ');
}

int wbar(Window* w, int row, int col, int fg, int bg, int count) {
    if (w == nullptr || !text_mode() || w->hidden != 0) return 0;
    if (!w_raise(w)) return 0;
    row += w->top;
    col += w->left;
    if (col >= w->right || col <= w->left || row <= w->top || row >= w->bottom ||
        col + count - 1 >= w->right)
        return 0;
    WorkPageScope on_window_page(w);
    return qattr(row, col, fg, bg, count);
}

void wcolor(Window* w, int fg, int bg) {
    if (w != nullptr) w->attr = static_cast<int16_t>(attribute_of(fg, bg));
}

}  // namespace vyx
