// The window stack: a doubly linked list from top_window down, repainted
// only by rectangle copies between video memory and window buffers.
//
// Every visible window keeps in saved_under what the windows below it (and
// the screen beneath them all) show in its rectangle. An operation changes
// only the cells whose owner changes, and no window is lifted out of the
// way: for each cell of the window it works on, the lowest visible window
// above that covers the cell is found; where there is one, the cell that
// moves lives in that window's saved_under, otherwise on the screen. So the
// copies grow with the window's area and the area the windows above it
// cover, not with the number of windows, and raising a window that nothing
// above overlaps copies nothing at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/memory.h"
#include "video/video.h"
#include "video/vm.h"
#include "window/alloc.h"
#include "window/row_exchange.h"
#include "window/stack_internal.h"

// 32-byte moves for a move's copies, where the processor may have them.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VYX_WIDE_MOVES 1
#endif

namespace vyx {

using detail::copy_cells;
using detail::vm_exchange_runs;
using detail::VmRun;

namespace {

int rows_of(const Window* w) { return w->bottom - w->top + 1; }
int width_of(const Window* w) { return w->right - w->left + 1; }
size_t cells_of(const Window* w) { return static_cast<size_t>(rows_of(w)) * width_of(w); }

bool give_saved_self(Window* w) {
    if (w->saved_self != nullptr) return true;
    w->saved_self = static_cast<cell*>(w_alloc(cells_of(w) * sizeof(cell)));
    return w->saved_self != nullptr;
}

// ---------------------------------------------------------------- screen runs

// The screen copies of one operation, gathered and then moved by one call,
// so that on a CGA they are paced as one transfer. The storage is kept from
// call to call.
class Runs {
  public:
    Runs() : runs_(storage()) {}
    // Room for `more` runs beyond those added; the runs that follow are in
    // w's rectangle.
    void in(const Window* w, size_t more) {
        // Cell addresses are linear in the row and column (16-bit offsets),
        // so a second rectangle on the same page is found from the first.
        if (known_ && w->page == page_)
            corner_ = corner_ + static_cast<uint16_t>((w->top - top_) * video.row_bytes +
                                                      (w->left - left_) * 2);
        else
            corner_ = cell_address(w->top, w->left, w->page);
        known_ = true;
        top_ = w->top, left_ = w->left, page_ = w->page;
        if (runs_.size() < count_ + more) runs_.resize(count_ + more);
    }
    // The block of `rows` rows of `width` cells from row `row`, column `col`
    // of the rectangle (both from 0); the buffers hold row after row,
    // `stride` cells apart.
    void add(int row, int col, int rows, int width, int stride, cell* save_into,
             const cell* restore_from) {
        const pc::FarPtr at = corner_ + static_cast<uint16_t>(row * video.row_bytes + col * 2);
        runs_[count_++] = {at, rows, width, stride, save_into, restore_from};
    }
    // The whole of w's rectangle: the screen into `save_into`, then
    // `restore_from` onto the screen; both buffers of w's size.
    void add_window(const Window* w, cell* save_into, const cell* restore_from) {
        in(w, 1);
        add(0, 0, rows_of(w), width_of(w), width_of(w), save_into, restore_from);
    }
    void move() {
        vm_exchange_runs(runs_.data(), count_);
        count_ = 0;
    }

  private:
    std::vector<VmRun>& runs_;
    size_t count_ = 0;
    pc::FarPtr corner_{};
    bool known_ = false;
    int top_ = 0, left_ = 0, page_ = 0;  // of corner_
    // Never destroyed: the exit routines that close the windows a program
    // leaves open run from the process's exit handlers, after the statics
    // made since the machine powered on are gone.
    static std::vector<VmRun>& storage() {
        static std::vector<VmRun>& runs = *new std::vector<VmRun>;
        return runs;
    }
};

// ---------------------------------------------------------------- who covers what

// A rectangle of cells (screen coordinates, inclusive) and the window whose
// saved_under holds the cells that move there: the lowest window above w
// that covers them, or null for the screen.
struct Piece {
    int top, bottom, left, right;
    Window* by;
};

// w's rectangle divided by who holds what moves there: `covered`, the
// pieces that visible windows above w on its page cover, each with the
// lowest window covering it; `open`, the pieces that nothing above covers.
// Every cell of w lies in exactly one piece.
struct Division {
    const Piece* covered = nullptr;
    const Piece* open = nullptr;
    size_t covered_count = 0, open_count = 0;
};

// The division's storage, kept from call to call: each cover turns every
// open piece into at most one covered piece and four open ones.
struct DivisionStore {
    std::vector<Piece> covered = std::vector<Piece>(64), open = std::vector<Piece>(64),
                       next = std::vector<Piece>(64);
};

// With `deepen`, every window above w also goes one deeper on the way up
// (w is to be the top window), so that one walk serves both.
template <bool deepen>
const Division& divide_walk(const Window* w) {
    static Division d;
    static DivisionStore& store = *new DivisionStore;  // never destroyed, as the runs
    Piece* covered = store.covered.data();
    Piece* open = store.open.data();
    Piece* next = store.next.data();
    size_t covered_room = store.covered.size(), open_room = store.open.size();
    size_t n_covered = 0, n_open = 1;
    open[0] = {w->top, w->bottom, w->left, w->right, nullptr};
    const int wt = w->top, wb = w->bottom, wl = w->left, wr = w->right, page = w->page;
    Window* q = w->above;
    for (; q != nullptr; q = q->above) {
        if constexpr (deepen) ++q->depth;
        const int qt = q->top, qb = q->bottom, ql = q->left, qr = q->right;
        if (ql > wr || qr < wl || qt > wb || qb < wt || q->page != page || q->hidden != 0)
            continue;
        if (covered_room < n_covered + n_open || open_room < 4 * n_open) {
            store.covered.resize(2 * (n_covered + n_open) + 64);
            const bool swapped = open != store.open.data();
            std::vector<Piece>& now = swapped ? store.next : store.open;
            std::vector<Piece>& other = swapped ? store.open : store.next;
            now.resize(8 * n_open + 64);
            other.resize(8 * n_open + 64);
            covered = store.covered.data();
            open = now.data();
            next = other.data();
            covered_room = store.covered.size();
            open_room = now.size();
        }
        // q, the lowest cover of what is still open, takes its part of it.
        size_t n = 0;
        for (size_t i = 0; i < n_open; ++i) {
            const Piece& r = open[i];
            if (r.left > qr || r.right < ql || r.top > qb || r.bottom < qt) {
                next[n++] = r;
                continue;
            }
            const int top = r.top > qt ? r.top : qt, bottom = r.bottom < qb ? r.bottom : qb;
            const int left = r.left > ql ? r.left : ql, right = r.right < qr ? r.right : qr;
            covered[n_covered++] = {top, bottom, left, right, q};
            if (r.top < top) next[n++] = {r.top, top - 1, r.left, r.right, nullptr};
            if (left > r.left) next[n++] = {top, bottom, r.left, left - 1, nullptr};
            if (right < r.right) next[n++] = {top, bottom, right + 1, r.right, nullptr};
            if (bottom < r.bottom) next[n++] = {bottom + 1, r.bottom, r.left, r.right, nullptr};
        }
        Piece* const t = open;
        open = next;
        next = t;
        n_open = n;
        if (n_open == 0) break;
    }
    if constexpr (deepen)
        if (q != nullptr)
            for (q = q->above; q != nullptr; q = q->above) ++q->depth;
    d.covered = covered;
    d.open = open;
    d.covered_count = n_covered;
    d.open_count = n_open;
    return d;
}

const Division& divide(const Window* w) { return divide_walk<false>(w); }

struct Span {
    const Piece* first;
    const Piece* last;
    const Piece* begin() const { return first; }
    const Piece* end() const { return last; }
};
Span covered_of(const Division& d) { return {d.covered, d.covered + d.covered_count}; }
Span open_of(const Division& d) { return {d.open, d.open + d.open_count}; }

// Where in `by`'s saved_under the cell at screen (row, col) is.
cell* under_of(Window* by, int row, int col) {
    return by->saved_under + static_cast<size_t>(row - by->top) * width_of(by) + (col - by->left);
}

// ---------------------------------------------------------------- the moves

// Takes visible w off the screen where it lies, leaving every other window
// as it was: w's own cells go into `self` (when not null), and the cells
// saved beneath w go where w showed or lay under another window: onto the
// screen where nothing above covers the cell, else into the saved_under of
// the lowest window above that covers it, which lies over them from now on.
// The screen part is added to `runs`.
void take_off(Window* w, cell* self, Runs& runs) {
    const int width = width_of(w);
    const cell* under = w->saved_under;
    const Division& d = divide(w);
    for (const Piece& p : covered_of(d)) {
        const auto n = static_cast<size_t>(p.right - p.left + 1);
        size_t at = static_cast<size_t>(p.top - w->top) * width + (p.left - w->left);
        const int theirs_width = width_of(p.by);
        cell* theirs = under_of(p.by, p.top, p.left);  // w's own cells, until now
        if (self != nullptr)
            for (int row = p.top; row <= p.bottom; ++row, at += width, theirs += theirs_width) {
                copy_cells(self + at, theirs, n);
                copy_cells(theirs, under + at, n);
            }
        else
            for (int row = p.top; row <= p.bottom; ++row, at += width, theirs += theirs_width)
                copy_cells(theirs, under + at, n);
    }
    runs.in(w, d.open_count);
    for (const Piece& p : open_of(d)) {
        const size_t at = static_cast<size_t>(p.top - w->top) * width + (p.left - w->left);
        runs.add(p.top - w->top, p.left - w->left, p.bottom - p.top + 1, p.right - p.left + 1,
                 width, self != nullptr ? self + at : nullptr, under + at);
    }
}

// Brings visible w over the windows above it. Only the cells that some of
// them cover change: w's own cell (kept in the lowest cover's saved_under)
// goes onto the screen, what the screen showed goes into w's saved_under,
// and the cell that was beneath w into the lowest cover's saved_under.
void bring_up(Window* w, Runs& runs) {
    const Division& d = divide(w);
    if (d.covered_count == 0) return;
    static std::vector<cell>& own = *new std::vector<cell>;  // never destroyed, as the runs
    if (own.size() < cells_of(w)) own.resize(cells_of(w));
    const int width = width_of(w);
    cell* under = w->saved_under;
    runs.in(w, d.covered_count);
    for (const Piece& p : covered_of(d)) {
        const auto n = static_cast<size_t>(p.right - p.left + 1);
        const size_t first = static_cast<size_t>(p.top - w->top) * width + (p.left - w->left);
        const int theirs_width = width_of(p.by);
        cell* theirs = under_of(p.by, p.top, p.left);
        size_t at = first;
        for (int row = p.top; row <= p.bottom; ++row, at += width, theirs += theirs_width) {
            copy_cells(own.data() + at, theirs, n);
            copy_cells(theirs, under + at, n);
        }
        runs.add(p.top - w->top, p.left - w->left, p.bottom - p.top + 1, p.right - p.left + 1,
                 width, under + first, own.data() + first);
    }
}

}  // namespace

namespace {
// 1 where a move's straight copies go in 32-byte steps, 0 where in 16, -1
// until the processor is first asked (at the first move, not at start).
int wide_steps = -1;

bool wide_steps_now() {
    if (wide_steps < 0) {
#ifdef VYX_WIDE_MOVES
        __builtin_cpu_init();
        wide_steps = __builtin_cpu_supports("avx2") != 0 ? 1 : 0;
#else
        wide_steps = 0;
#endif
    }
    return wide_steps != 0;
}
}  // namespace

bool detail::wide_moves() { return wide_steps_now(); }
void detail::set_wide_moves(bool wide) { wide_steps = wide ? 1 : 0; }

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

// ---------------------------------------------------------------- the operations

void w_to_top(Window* w) {
    if (w == top_window) return;
    // Only the windows that were above w go one deeper.
    for (Window* p = w->above; p != nullptr; p = p->above) ++p->depth;
    w_detach(w);
    w_attach(w);
    w->depth = 1;
}

int w_raise(Window* w) {
    if (w->depth == 1) return 1;
    if (w->hidden == 0) {
        Runs runs;
        bring_up(w, runs);
        runs.move();
    }
    w_to_top(w);
    return 1;
}

void w_unlink(Window* w) {
    if (w->hidden == 0) {
        Runs runs;
        take_off(w, nullptr, runs);
        runs.move();
        w->hidden = 2;
    }
    w_detach(w);
    w_renumber();
}

int w_hide(Window* w) {
    if (w->hidden != 0) return 1;
    if (!give_saved_self(w)) return 0;
    Runs runs;
    take_off(w, w->saved_self, runs);
    runs.move();
    w->hidden = 1;
    return 1;
}

int w_show(Window* w) {
    if (w->hidden != 1) return 1;
    Runs runs;
    runs.add_window(w, w->saved_under, w->saved_self);
    runs.move();
    w->hidden = 0;
    w_to_top(w);
    return 1;
}

namespace {

// The copies of a move without a retrace to pace them, straight between
// video memory and the buffers, in moves of V bytes: the old place's
// covered pieces (w's own cells out of the lowest cover's saved_under, the
// cells beneath w into it), its open pieces (w's cells off the screen, the
// cells beneath it back on), then the new place (saved into saved_under,
// w's cells drawn over). The cells of the open pieces.
template <size_t V>
VYX_ROWS_INLINE size_t move_copies(Window* w, const Division& d, uint8_t* old_at, uint8_t* new_at,
                                 size_t step) {
    const auto n = static_cast<size_t>(width_of(w));
    const size_t stride = n * sizeof(cell);
    auto* const self = reinterpret_cast<uint8_t*>(w->saved_self);
    auto* const under = reinterpret_cast<uint8_t*>(w->saved_under);
    for (const Piece& p : covered_of(d)) {
        const size_t at = (static_cast<size_t>(p.top - w->top) * n + (p.left - w->left)) * sizeof(cell);
        detail::exchange_rows<V>(reinterpret_cast<uint8_t*>(under_of(p.by, p.top, p.left)),
                                 static_cast<size_t>(width_of(p.by)) * sizeof(cell), self + at,
                                 under + at, stride,
                                 static_cast<size_t>(p.right - p.left + 1) * sizeof(cell),
                                 p.bottom - p.top + 1);
    }
    size_t cells = 0;
    for (const Piece& p : open_of(d)) {
        const auto r0 = static_cast<size_t>(p.top - w->top);
        const auto c0 = static_cast<size_t>(p.left - w->left);
        const size_t at = (r0 * n + c0) * sizeof(cell);
        const auto k = static_cast<size_t>(p.right - p.left + 1);
        const int rows = p.bottom - p.top + 1;
        cells += k * static_cast<size_t>(rows);
        detail::exchange_rows<V>(old_at + r0 * step + c0 * sizeof(cell), step, self + at, under + at,
                                 stride, k * sizeof(cell), rows);
    }
    detail::exchange_rows<V>(new_at, step, under, self, stride, stride, rows_of(w));
    return cells;
}

size_t move_copies_16(Window* w, const Division& d, uint8_t* old_at, uint8_t* new_at, size_t step) {
    return move_copies<16>(w, d, old_at, new_at, step);
}

#ifdef VYX_WIDE_MOVES
__attribute__((target("avx2"))) size_t move_copies_32(Window* w, const Division& d,
                                                      uint8_t* old_at, uint8_t* new_at,
                                                      size_t step) {
    return move_copies<32>(w, d, old_at, new_at, step);
}
#endif

// Whether a move changed a cell of the screen, from its buffers after the
// copies: at the new place what the screen showed (now in saved_under)
// against w's cells drawn there, else at the old place's open pieces w's
// cells (now in saved_self) against those put back. Rows are compared
// until one differs.
bool move_changed(const Window* w, const Division& d) {
    const auto n = static_cast<size_t>(width_of(w));
    const cell* self = w->saved_self;
    const cell* under = w->saved_under;
    const int rows = rows_of(w);
    for (int r = 0; r < rows; ++r)
        if (std::memcmp(under + r * n, self + r * n, n * sizeof(cell)) != 0) return true;
    for (const Piece& p : open_of(d)) {
        const auto k = static_cast<size_t>(p.right - p.left + 1) * sizeof(cell);
        size_t at = static_cast<size_t>(p.top - w->top) * n + static_cast<size_t>(p.left - w->left);
        for (int r = p.top; r <= p.bottom; ++r, at += n)
            if (std::memcmp(self + at, under + at, k) != 0) return true;
    }
    return false;
}

// w_move_to where no retrace paces the copies and both places lie wholly in
// video memory: the copies vm_exchange_runs would make of the same blocks,
// in the same order, straight between video memory and the buffers, with
// the cells reported once at the end as it reports them. False, with
// nothing done, where that does not hold.
bool move_direct(Window* w, int top, int left, unsigned page_size) {
    if (video.snow == 1) return false;
    const int rows = rows_of(w), width = width_of(w);
    const auto n = static_cast<size_t>(width);
    const auto step = static_cast<uint16_t>(video.row_bytes);
    // cell_address of w's corner, with the page size already read.
    const pc::FarPtr old_corner{
        video.segment,
        static_cast<uint16_t>(static_cast<unsigned>(w->page) * page_size +
                              (static_cast<unsigned>(w->top) - 1u) * static_cast<unsigned>(step) +
                              (static_cast<unsigned>(w->left) - 1u) * 2u)};
    // Cell addresses are linear in the row and column (16-bit offsets).
    const pc::FarPtr new_corner =
        old_corner + static_cast<uint16_t>((top - w->top) * video.row_bytes + (left - w->left) * 2);
    const pc::VideoAccess vram = pc::video_access();
    uint8_t* const old_at = vram.rows(old_corner, static_cast<size_t>(rows), n, step);
    uint8_t* const new_at = vram.rows(new_corner, static_cast<size_t>(rows), n, step);
    if (old_at == nullptr || new_at == nullptr) return false;

    const Division& d = divide_walk<true>(w);  // the windows above made deeper
#ifdef VYX_WIDE_MOVES
    const size_t open_cells = wide_steps_now() ? move_copies_32(w, d, old_at, new_at, step)
                                                 : move_copies_16(w, d, old_at, new_at, step);
#else
    const size_t open_cells = move_copies_16(w, d, old_at, new_at, step);
#endif
    const size_t cells = cells_of(w) + open_cells;
    const bool changed = move_changed(w, d);
    w->bottom = static_cast<int16_t>(top + (w->bottom - w->top));
    w->right = static_cast<int16_t>(left + (w->right - w->left));
    w->top = static_cast<int16_t>(top);
    w->left = static_cast<int16_t>(left);
    pc::video_moved(cells, cells, changed);
    return true;
}

}  // namespace

int w_move_to(Window* w, int top, int left) { return w_move_to(w, top, left, get_page_size()); }

int w_move_to(Window* w, int top, int left, unsigned page_size) {
    if (!give_saved_self(w)) return 0;
    if (move_direct(w, top, left, page_size)) {
        // The windows above are one deeper already.
        if (w != top_window) {
            w_detach(w);
            w_attach(w);
            w->depth = 1;
        }
        return 1;
    }
    // One transfer: the old place given back (reading saved_under as it
    // was), then the new place saved into saved_under and drawn.
    Runs runs;
    take_off(w, w->saved_self, runs);
    w->bottom = static_cast<int16_t>(top + (w->bottom - w->top));
    w->right = static_cast<int16_t>(left + (w->right - w->left));
    w->top = static_cast<int16_t>(top);
    w->left = static_cast<int16_t>(left);
    runs.add_window(w, w->saved_under, w->saved_self);
    runs.move();
    w_to_top(w);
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
