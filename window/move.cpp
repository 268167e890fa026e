// Moving a window with its contents, and scrolling its contents.
#include "video/page_view.h"
#include "video/scroll.h"
#include "video/video.h"
#include "window/stack_internal.h"
#include "window/window.h"

namespace vyx {

namespace {

// The placement rule on a corner, for a window h rows and wd columns past it.
inline void clamp_corner(int h, int wd, int& top, int& left, int columns, int rows) {
    if (top < 1) top = 1;
    if (left < 1) left = 1;
    if (left + wd > columns) left = columns - wd;
    if (top + h > rows) top = rows - h;
}

}  // namespace

void w_clamp(Window* w, int top, int left, int columns, int rows) {
    const int h = w->bottom - w->top, wd = w->right - w->left;
    clamp_corner(h, wd, top, left, columns, rows);
    w->top = static_cast<int16_t>(top);
    w->left = static_cast<int16_t>(left);
    w->bottom = static_cast<int16_t>(top + h);
    w->right = static_cast<int16_t>(left + wd);
}

// Refused (0, nothing changed) besides outside a text mode: a null window, a
// window larger than the screen (no place keeps it whole), a place on its
// page whose cells are not all in video memory (the lower rows of a high
// page of a tall screen), and a window's first move when no memory is left
// for the copy of its cells, so that a window is never recorded at a place
// where its cells are not.
int wmove(Window* w, int top, int left) {
    int rows = 0, cols = 0;
    if (!video_query(&rows, &cols) || w == nullptr) return 0;
    if (w->bottom - w->top + 1 > rows || w->right - w->left + 1 > cols) return 0;
    const int h = w->bottom - w->top, wd = w->right - w->left;
    clamp_corner(h, wd, top, left, cols, rows);
    // The page size read once for the whole move.
    const unsigned page_size = get_page_size();
    if (!detail::in_text_memory(top + h, left + wd, w->page, page_size)) return 0;
    if (w->hidden == 1) {
        w_clamp(w, top, left, cols, rows);  // already in place: only the edges change
        return 1;
    }
    return w_move_to(w, top, left, page_size);
}

// A window with nothing inside its frame has nothing to scroll there: asked
// to scroll inside, it is refused.
int wscroll(Window* w, int inside, int n) {
    int rows = 0, cols = 0;
    if (!video_query(&rows, &cols) || w == nullptr || w->hidden != 0) return 0;
    const int edge = inside != 0 ? 1 : 0;
    const int top = w->top + edge, left = w->left + edge;
    const int bottom = w->bottom - edge, right = w->right - edge;
    if (bottom < top || right < left) return 0;
    const int fg = w->attr & 15, bg = (w->attr & 240) / 16;
    WorkPageScope on_window_page(w);
    if (!w_raise(w)) return 0;
    return qscroll(top, left, bottom, right, fg, bg, n);
}

}  // namespace vyx
