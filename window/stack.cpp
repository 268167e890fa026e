// The window stack: a doubly linked list from top_window down, repainted
// only by whole-rectangle copies between video memory and window buffers.
//
// The rule that keeps the copies right: before a window's rectangle is
// copied off the screen or its saved cells go back, every visible window
// above it that overlaps it is taken off first (and, before each of those,
// the ones above that overlap it); afterwards they go back lowest first,
// each saving what is beneath it at that moment.
#include <cstddef>

#include "video/video.h"
#include "video/vm.h"
#include "window/alloc.h"
#include "window/stack_internal.h"

namespace vyx {

namespace {

int rows_of(const Window* w) { return w->bottom - w->top + 1; }
int width_of(const Window* w) { return w->right - w->left + 1; }
size_t cells_of(const Window* w) { return static_cast<size_t>(rows_of(w)) * width_of(w); }
pc::FarPtr corner(const Window* w) { return cell_address(w->top, w->left, w->page); }

// Transient `hidden` values of w_prepare_lift's dry run. Both are taken back
// to 0 before it returns, so no other code ever sees them.
constexpr int16_t MARK_LIFTED = 3;  // w_lift would take this window off
constexpr int16_t MARK_NEW = 4;     // ... and its saved_self was allocated just now

// The walk of w_lift with marks instead of copies.
void mark_lift(Window* w) {
    for (Window* p = top_window; p != nullptr && p->depth < w->depth; p = p->below) {
        if (p->hidden == 0 && w_overlap(p, w)) {
            mark_lift(p);
            p->hidden = MARK_LIFTED;
        }
    }
}

bool give_saved_self(Window* w) {
    if (w->saved_self != nullptr) return true;
    w->saved_self = static_cast<cell*>(w_alloc(cells_of(w) * sizeof(cell)));
    return w->saved_self != nullptr;
}

// Ends the dry run: every mark back to 0; on failure the buffers allocated
// for it are given back.
void clear_marks(bool failed) {
    for (Window* p = top_window; p != nullptr; p = p->below) {
        if (p->hidden != MARK_LIFTED && p->hidden != MARK_NEW) continue;
        if (failed && p->hidden == MARK_NEW) {
            w_free(p->saved_self);
            p->saved_self = nullptr;
        }
        p->hidden = 0;
    }
}

// The lowest window above w that is on the screen and covers the cell at
// (row, col) of w's page; null when no window above covers it.
Window* lowest_cover(const Window* w, int row, int col) {
    for (Window* q = w->above; q != nullptr; q = q->above) {
        if (q->hidden == 0 && q->page == w->page && q->top <= row && row <= q->bottom &&
            q->left <= col && col <= q->right)
            return q;
    }
    return nullptr;
}

// Takes a window that is about to be freed off the screen without keeping
// its own cells: saved_under goes back where nothing above covers it.
void discard(Window* w) {
    vm_restore(rows_of(w), width_of(w), corner(w), w->saved_under);
    w->hidden = 2;
}

// Takes w off the screen without lifting anything and without any buffer:
// each cell of w that no window above covers gets its saved cell back on the
// screen; a covered cell's saved cell goes into the saved_under of the
// lowest window covering it, which from then on holds what shows beneath it
// there. The end state is the one the lift-stash-restore sequence gives.
void uncover_in_place(Window* w) {
    const int width = width_of(w);
    for (int row = w->top; row <= w->bottom; ++row) {
        const cell* saved = w->saved_under + static_cast<size_t>(row - w->top) * width;
        int col = w->left;
        while (col <= w->right) {
            if (Window* q = lowest_cover(w, row, col)) {
                q->saved_under[static_cast<size_t>(row - q->top) * width_of(q) + (col - q->left)] =
                    saved[col - w->left];
                ++col;
                continue;
            }
            const int start = col;
            while (col <= w->right && lowest_cover(w, row, col) == nullptr) ++col;
            vm_restore(1, col - start, cell_address(row, start, w->page),
                       saved + (start - w->left));
        }
    }
    w->hidden = 2;
}

}  // namespace

Window* get_top_window() { return top_window; }

// ---------------------------------------------------------------- list

void w_detach(Window* w) {
    if (w == top_window) {
        top_window = w->below;
        if (top_window != nullptr) top_window->above = nullptr;
    } else if (w->below == nullptr) {
        if (w->above != nullptr) w->above->below = nullptr;
    } else if (w->above != nullptr) {
        w->above->below = w->below;
        w->below->above = w->above;
    }
}

void w_attach(Window* w) {
    w->below = top_window;
    w->above = nullptr;
    if (top_window != nullptr) top_window->above = w;
    top_window = w;
}

void w_renumber() {
    int16_t depth = 1;
    for (Window* p = top_window; p != nullptr; p = p->below) p->depth = depth++;
}

int w_overlap(const Window* a, const Window* b) {
    return a->page == b->page && a->left <= b->right && b->left <= a->right &&
                   a->top <= b->bottom && b->top <= a->bottom
               ? 1
               : 0;
}

// ---------------------------------------------------------------- taking off, putting back

int w_stash(Window* w, int state) {
    if (w->hidden != 0) return 1;
    if (!give_saved_self(w)) return 0;
    const pc::FarPtr at = corner(w);
    vm_save(rows_of(w), width_of(w), at, w->saved_self);
    vm_restore(rows_of(w), width_of(w), at, w->saved_under);
    w->hidden = static_cast<int16_t>(state);
    return 1;
}

int w_unstash(Window* w, int state) {
    if (w->saved_under == nullptr || w->saved_self == nullptr || w->hidden != state) return 0;
    w->hidden = 0;
    const pc::FarPtr at = corner(w);
    vm_save(rows_of(w), width_of(w), at, w->saved_under);
    vm_restore(rows_of(w), width_of(w), at, w->saved_self);
    return 1;
}

int w_lift(Window* w) {
    int lifted = 0;
    for (Window* p = top_window; p != nullptr && p->depth < w->depth; p = p->below) {
        if (p->hidden == 0 && w_overlap(p, w)) {
            lifted = 1;
            w_lift(p);
            w_stash(p, 2);
        }
    }
    return lifted;
}

void w_restore_lifted(Window* p) {
    for (Window* q = p; q != nullptr; q = q->above)
        if (q->hidden != 1) w_unstash(q, 2);
}

int w_prepare_lift(Window* w, SelfBuffer self) {
    mark_lift(w);
    bool any = false;
    bool ok = true;
    for (Window* p = top_window; p != nullptr && ok; p = p->below) {
        if (p->hidden != MARK_LIFTED) continue;
        any = true;
        if (p->saved_self == nullptr) {
            ok = give_saved_self(p);
            if (ok) p->hidden = MARK_NEW;
        }
    }
    // w's own buffer comes last, so a failure never leaves it allocated.
    const bool self_needed = self == SelfBuffer::ALWAYS || (self == SelfBuffer::IF_LIFTED && any);
    if (ok && self_needed) ok = give_saved_self(w);
    clear_marks(!ok);
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------- the operations

int w_raise(Window* w) {
    if (w->depth == 1) return 1;
    if (!w_prepare_lift(w, w->hidden == 0 ? SelfBuffer::IF_LIFTED : SelfBuffer::NONE)) return 0;
    if (w_lift(w)) {
        w_stash(w, 2);
        w_restore_lifted(w->above);
        w_unstash(w, 2);
    }
    w_detach(w);
    w_attach(w);
    w_renumber();
    return 1;
}

void w_unlink(Window* w) {
    if (w->hidden != 0) {
        w_detach(w);
        w_renumber();
        return;
    }
    if (w->depth == 1) {
        w_detach(w);
        discard(w);
        w_renumber();
        return;
    }
    // Closing must not fail: when the windows in the way cannot be lifted
    // for want of memory, the window is taken off cell by cell instead.
    if (w_prepare_lift(w, SelfBuffer::NONE)) {
        const bool lifted = w_lift(w) != 0;
        discard(w);
        if (lifted) w_restore_lifted(w->above);
    } else {
        uncover_in_place(w);
    }
    w_detach(w);
    w_renumber();
}

int w_hide(Window* w) {
    if (w->hidden != 0) return 1;
    if (!w_prepare_lift(w, SelfBuffer::ALWAYS)) return 0;
    if (w->depth == 1 || !w_lift(w)) {
        w_stash(w, 1);
        return 1;
    }
    w_stash(w, 1);
    w_restore_lifted(w->above);
    w_renumber();
    return 1;
}

int w_show(Window* w) {
    if (w->hidden != 1) return 1;
    w_unstash(w, 1);
    w_detach(w);
    w_attach(w);
    w_renumber();
    return 1;
}

void wstack(Window* w, int op) {
    if (w == nullptr) return;
    // clang-format off
    switch (op) {
        case WSTACK_RAISE:  w_raise(w); break;                // to the top, drawn over the others
        case WSTACK_UNLINK: w_unlink(w); break;               // off the screen and out of the stack
        case WSTACK_PUSH:   w_attach(w); w_renumber(); break; // a new window on top
        case WSTACK_HIDE:   w_hide(w); break;                 // off the screen, keeping its place
        case WSTACK_SHOW:   w_show(w); break;                 // back on the screen, on top
        default: w_renumber(); break;
    }
    // clang-format on
}

int whide(Window* w) {
    int rows = 0, cols = 0;
    if (w == nullptr || !video_query(&rows, &cols)) return 0;
    return w_hide(w);
}

int wshow(Window* w) {
    int rows = 0, cols = 0;
    if (w == nullptr || !video_query(&rows, &cols)) return 0;
    return w_show(w);
}

// ---------------------------------------------------------------- working page

WorkPageScope::WorkPageScope(const Window* w) : saved_(get_page()) { set_page(w->page); }
WorkPageScope::~WorkPageScope() { set_page(saved_); }

}  // namespace vyx
