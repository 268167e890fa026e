// Windows that grow out of their centre as they open.
#include <algorithm>

#include "video/box.h"
#include "video/cursor.h"
#include "video/delay.h"
#include "video/video.h"
#include "video/vm.h"
#include "window/window.h"

namespace vyx {

namespace {

struct Rect {
    int top, left, bottom, right;
    bool operator==(const Rect&) const = default;
};

// Each edge not yet at the window's edge moves `step` cells outward, or as
// far as the window's edge when `step` would carry it past.
Rect grow(const Rect& r, const Rect& target, int step) {
    return {std::max(target.top, r.top - step), std::max(target.left, r.left - step),
            std::min(target.bottom, r.bottom + step), std::min(target.right, r.right + step)};
}

}  // namespace

Window* wexplode(int top, int left, int bottom, int right, int fg, int bg) {
    Window* w = wopen(top, left, bottom, right);
    if (w == nullptr) return nullptr;
    const cell fill = static_cast<cell>(((bg * 16 + fg) & 0xFF) << 8 | ' ');
    const Rect target{w->top, w->left, w->bottom, w->right};
    // The 3 x 3 start around the centre, kept inside a window narrower or
    // lower than three cells so that the growth reaches its edges and ends.
    const int cr = (w->top + w->bottom) / 2, cc = (w->left + w->right) / 2;
    Rect r{std::max(cr - 1, target.top), std::max(cc - 1, target.left),
           std::min(cr + 1, target.bottom), std::min(cc + 1, target.right)};
    // The CGA waits for retrace on every fill: it grows two cells a step and
    // needs no pause.
    const bool cga = video.adapter == ADAPTER_CGA;
    for (;;) {
        vm_fill(r.bottom - r.top + 1, r.right - r.left + 1, cell_address(r.top, r.left, get_page()),
                fill);
        if (r == target) break;
        r = grow(r, target, cga ? 2 : 1);
        if (!cga) pit_delay(5);
    }
    qbox(w->top, w->left, w->bottom, w->right);
    w->attr = static_cast<int16_t>((bg * 16 + fg) & 0xFF);
    set_cursor(top + 1, left + 1);
    return w;
}

}  // namespace vyx
