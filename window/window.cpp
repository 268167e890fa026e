// Window records: opening (the cells beneath saved), framing, closing.
#include "window/window.h"

#include <cstddef>
#include <new>

#include "video/box.h"
#include "video/cursor.h"
#include "video/page_view.h"
#include "video/qwrite.h"
#include "video/video.h"
#include "video/vm.h"
#include "window/alloc.h"
#include "window/stack_internal.h"

namespace vyx {

namespace {

void free_window(Window* w) {
    w_free(w->saved_under);
    w_free(w->saved_self);
    w->~Window();
    w_free(w);
}

}  // namespace

// A request that runs off the right or bottom edge is shifted back onto the
// screen, size kept. One that starts above row 1 or left of column 1, is
// larger than the screen or has its edges the wrong way round is refused:
// every cell a window saves or draws must lie on its page. So is one on a
// page whose cells under the window are not all in video memory (a high
// page of a tall screen): they could be neither saved nor drawn.
Window* wopen(int top, int left, int bottom, int right) {
    int rows = 0, cols = 0;
    if (!video_query(&rows, &cols)) return nullptr;
    if (right > cols) {
        left -= right - cols;
        right = cols;
    }
    if (bottom > rows) {
        top -= bottom - rows;
        bottom = rows;
    }
    if (top < 1 || left < 1 || bottom < top || right < left) return nullptr;
    if (!detail::in_text_memory(bottom, right, get_page())) return nullptr;

    void* block = w_alloc(sizeof(Window));
    if (block == nullptr) return nullptr;
    Window* w = new (block) Window{};
    const int height = bottom - top + 1, width = right - left + 1;
    w->saved_under =
        static_cast<cell*>(w_alloc(static_cast<size_t>(height) * width * sizeof(cell)));
    if (w->saved_under == nullptr) {
        free_window(w);
        return nullptr;
    }
    w->saved_self = nullptr;
    w->page = static_cast<int16_t>(get_page());
    w->top = static_cast<int16_t>(top);
    w->left = static_cast<int16_t>(left);
    w->bottom = static_cast<int16_t>(bottom);
    w->right = static_cast<int16_t>(right);
    w->attr = 7;
    w->hidden = 0;
    vm_save(height, width, cell_address(top, left, w->page), w->saved_under);
    wstack(w, WSTACK_PUSH);
    return w;
}

Window* wframe(int top, int left, int bottom, int right, int fg, int bg) {
    Window* w = wopen(top, left, bottom, right);
    if (w == nullptr) return nullptr;
    qfill(w->top, w->left, w->bottom, w->right, fg, bg, ' ');
    qbox(w->top, w->left, w->bottom, w->right);
    w->attr = static_cast<int16_t>((bg * 16 + fg) & 0xFF);
    set_cursor(top + 1, left + 1);
    return w;
}

Window* wclose(Window* w) {
    int rows = 0, cols = 0;
    if (!video_query(&rows, &cols)) return nullptr;
    if (w == nullptr) return nullptr;
    wstack(w, WSTACK_UNLINK);
    free_window(w);
    return nullptr;
}

// Outside a text mode the saved cells belong to no screen that is shown:
// the windows are let go without drawing, so the loop ends and nothing leaks.
void wclose_all() {
    int rows = 0, cols = 0;
    if (!video_query(&rows, &cols)) {
        while (top_window != nullptr) {
            Window* w = top_window;
            w_detach(w);
            free_window(w);
        }
        return;
    }
    while (top_window != nullptr) wclose(top_window);
}

}  // namespace vyx
