// Helpers shared by the window tests: screen snapshots, the cursor, the
// stack, allocation failures and a scene of windows (the screen reader and
// the recognisable background are tests/support/screen.h's).
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "tests/support/session.h"
#include "tests/support/screen.h"
#include "vyx.h"
#include "window/alloc.h"

namespace vyx::testing {

struct ScreenSize {
    int rows = 0;
    int cols = 0;
};

inline ScreenSize screen_size() {
    ScreenSize s;
    video_query(&s.rows, &s.cols);
    return s;
}

// Every cell of a page as the library sees the screen (its rows and columns),
// row after row.
inline std::vector<cell> snapshot(int page = 0) {
    const ScreenSize s = screen_size();
    return page_cells(page, s.rows, s.cols);
}

// The cursor of the displayed page, 1-based.
struct Cursor {
    int row, col;
    bool operator==(const Cursor&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Cursor& c) {
    return os << c.row << "," << c.col;
}
inline Cursor cursor() {
    Cursor c{};
    get_cursor(&c.row, &c.col);
    return c;
}

// Cell copies of the bulk moves (video memory reads plus writes) since the
// last reset.
inline uint64_t cells_copied() { return pc::stats().cells_read + pc::stats().cells_written; }

// The stack from the top down.
inline std::vector<Window*> stack_order() {
    std::vector<Window*> order;
    for (Window* p = top_window; p != nullptr; p = p->below) order.push_back(p);
    return order;
}

// Makes the n-th window allocation from now fail for the lifetime of the
// object; the arming is cancelled when it ends.
class FailAllocation {
  public:
    explicit FailAllocation(uint64_t n) : injected_(w_alloc_injected()) { w_alloc_fail_at(n); }
    ~FailAllocation() { w_alloc_fail_at(0); }
    bool happened() const { return w_alloc_injected() != injected_; }

  private:
    uint64_t injected_;
};

// Windows of one solid cell each over the recognisable background, and the
// screen the painter's rule expects of them: the background, then every
// visible window's cells from the bottom of the stack to the top.
class Scene {
  public:
    Scene() {
        paint_background();
        background_ = snapshot();
    }
    Window* open(int top, int left, int bottom, int right, char ch, int attr) {
        Window* w = wopen(top, left, bottom, right);
        if (w == nullptr) return nullptr;
        fill_[w] = static_cast<cell>(attr << 8 | static_cast<uint8_t>(ch));
        for (int r = w->top; r <= w->bottom; ++r)
            for (int c = w->left; c <= w->right; ++c)
                pc::pokew(cell_address(r, c, w->page), fill_[w]);
        return w;
    }
    void forget(Window* w) { fill_.erase(w); }
    const std::vector<cell>& background() const { return background_; }
    std::vector<cell> expected() const {
        std::vector<cell> screen = background_;
        const int cols = screen_size().cols;
        std::vector<Window*> order = stack_order();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const Window* w = *it;
            if (w->hidden != 0 || w->page != 0) continue;
            for (int r = w->top; r <= w->bottom; ++r)
                for (int c = w->left; c <= w->right; ++c)
                    screen[static_cast<size_t>(r - 1) * cols + (c - 1)] =
                        fill_.at(const_cast<Window*>(w));
        }
        return screen;
    }

  private:
    std::vector<cell> background_;
    std::map<Window*, cell> fill_;
};

}  // namespace vyx::testing
