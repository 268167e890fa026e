// A painter's model of the window stack, and a runner that applies a
// sequence of random window operations to the library and to the model side
// by side, checking after every step that the emulated screen is the
// background with every visible window's own cells painted from the bottom
// of the stack to the top.
#pragma once
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"

namespace vyx::testing::model {

// run() builds its machine from the adapter and mode, then applies font8 before asking for the
// screen size, so the flag alters the rows that the model works with.
struct ScreenConfig {
    const char* name;
    pc::Adapter adapter;
    int mode;
    bool font8;  // 8-line font: 50 rows on a VGA
};

enum Kind : uint8_t {
    OPEN,
    FRAME,
    EXPLODE,
    CLOSE,
    RAISE,
    HIDE,
    SHOW,
    MOVE,
    PUTS,
    CPUTS,
    TITLE,
    SCROLL,
    CLEAR,
    COLOR,
    BAR,
    PAGE,
    // Not an operation: it bounds the enumeration, and step() answers it with "unknown operation".
    KIND_COUNT
};

// One operation as drawn: raw numbers, read against the state the operation
// meets, so that any subsequence of a sequence is still a valid sequence.
struct Op {
    Kind kind;
    // The meaning of each number depends on the operation. For most, v[0] picks a window by its
    // depth, modulo the number open: 7 with three windows open gives index 1, the second from the
    // top. An open reads v[0] as its row instead.
    uint16_t v[6];
    uint8_t fail;  // nonzero: the fail-th window allocation of the step fails
};

// Backgrounds are painted and checked on pages 0 and 1, and a PAGE operation is reduced modulo
// this count, so the model can account for each page a window is opened on.
constexpr int PAGES = 2;
constexpr size_t MAX_WINDOWS = 20;  // open at once, unless a runner is given another limit

// Coordinates are 1-based and inclusive, as the library's are. The content is addressed relative
// to the top left corner, so a move changes the four edges and leaves the cells alone.
struct ModelWindow {
    Window* handle = nullptr;
    // Names the window in the log and in error texts. It comes from the order of successful opens
    // and does not change when the stack is reordered.
    int id = 0;
    int page = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    bool hidden = false;
    // open() overwrites this for framed windows only, so 7 is what check() expects of a window
    // from wopen until a wcolor changes it.
    int attr = 7;
    std::vector<cell> content;  // the window's own cells, row after row

    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
    // Takes screen coordinates, not window ones. With top 3, left 5 and right 14 the width is 10,
    // so row 4, column 7 is cell 1 * 10 + 2 = 12.
    size_t index(int row, int col) const {
        return static_cast<size_t>(row - top) * width() + (col - left);
    }
};

// Declared apart from its definition because GCC does not accept an attribute in this position on
// a function definition. It makes the compiler check the arguments against the format.
inline std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline std::string format(const char* fmt, ...) {
    // vsnprintf cuts a longer text to fit and still ends it with a null.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

class Runner {
  public:
    // Nothing touches the machine until run(). The seed decides the backgrounds only. A limit of 0
    // turns each open into a close on an empty stack, so no window would ever open.
    Runner(const ScreenConfig& screen, uint32_t seed, size_t max_windows = MAX_WINDOWS)
        : screen_(screen), seed_(seed), max_windows_(max_windows) {}

    // Runs the sequence on a fresh machine. Empty when every check held;
    // otherwise what went wrong, at which step. `log` receives each step as
    // the call it became.
    std::string run(const std::vector<Op>& ops, std::vector<std::string>& log) {
        Session pc(machine(screen_.adapter, screen_.mode, false));
        if (screen_.font8) set_font_rows(0, 8);
        // Must follow the font change: the backgrounds, the window limits and each cell offset are
        // computed from these two numbers.
        video_query(&rows_, &cols_);
        set_page(0);
        work_page_ = 0;
        paint_backgrounds();
        // Taken before the first window opens, so blocks already allocated at that point are not
        // counted against the windows.
        base_live_ = w_alloc_live();
        // Starting from an empty model and number 1 lets one Runner run several sequences, with
        // the same backgrounds each time since the seed is kept.
        wins_.clear();
        next_id_ = 1;
        for (size_t i = 0; i < ops.size(); ++i) {
            std::string call;
            std::string error = step(ops[i], call);
            // Logged before the result is looked at, so that the failing step is the last entry in
            // the log.
            log.push_back(call);
            // The full check is made only when the step found no fault, because after one the
            // model may no longer match the library and a second message would mislead.
            if (error.empty()) error = check();
            if (!error.empty()) return format("step %zu, %s: ", i + 1, call.c_str()) + error;
        }
        // The sequence ends with whatever is still open, hidden windows included, closed in one
        // call. The stack must then be empty, the allocation count back at its baseline and both
        // pages equal to their backgrounds.
        wclose_all();
        log.push_back("wclose_all()");
        if (top_window != nullptr) return "wclose_all left windows open";
        if (w_alloc_live() != base_live_) return "blocks left allocated after wclose_all";
        for (int page = 0; page < PAGES; ++page)
            if (read_page(page) != background_[page])
                return format(
                    "after wclose_all page %d differs from the screen before the first window",
                    page);
        return {};
    }

  private:
    // ------------------------------------------------------------ screens

    // The page's cells straight from video memory, into `cells` (kept from
    // call to call, so that no step allocates a screen).
    void read_page(int page, std::vector<cell>& cells) const {
        cells.resize(static_cast<size_t>(rows_) * cols_);
        // The difference of the two linear addresses is the page's offset in the video memory
        // array. Reading there, not through a window call, keeps the check independent of the code
        // it tests.
        const uint8_t* vram =
            pc::video_memory() + (cell_address(1, 1, page).linear() - pc::video_base());
        std::memcpy(cells.data(), vram, cells.size() * sizeof(cell));
    }
    std::vector<cell> read_page(int page) const {
        std::vector<cell> cells;
        read_page(page, cells);
        return cells;
    }

    void paint_backgrounds() {
        // Unsigned arithmetic wraps, so the sequence is the same on any platform. The generator
        // runs on from one page to the next and is not restarted, which gives the pages different
        // contents.
        uint32_t x = seed_ * 2654435761u + 1;
        for (int page = 0; page < PAGES; ++page) {
            background_[page].assign(static_cast<size_t>(rows_) * cols_, 0);
            for (cell& c : background_[page]) {
                x = x * 1103515245u + 12345u;
                // The shift drops the lowest bits, which repeat after short periods in a generator
                // of this kind. The mask clears the top bit of the attribute byte.
                c = static_cast<cell>((x >> 8) & 0x7FFF);
            }
            // The same values go to the screen and stay in background_, which is the bottom layer
            // of each later comparison.
            pc::write_words(cell_address(1, 1, page), background_[page].data(),
                            background_[page].size());
        }
    }

    // Row by row with plain copies: these run at every step of thousands of
    // sequences, sanitizer builds included.
    std::vector<cell> region(const std::vector<cell>& screen, const ModelWindow& w) const {
        // Cuts the window's rectangle out of a whole page. Rows and columns start at 1 and the
        // vector at 0: on 80 columns, top 3 and left 5 begin at cell 2 * 80 + 4 = 164. The window
        // must lie wholly on the screen, which open() and move() ensure.
        std::vector<cell> cells(static_cast<size_t>(w.height()) * w.width());
        const size_t width = static_cast<size_t>(w.width());
        for (int r = w.top; r <= w.bottom; ++r)
            std::memcpy(cells.data() + static_cast<size_t>(r - w.top) * width,
                        screen.data() + static_cast<size_t>(r - 1) * cols_ + (w.left - 1),
                        width * sizeof(cell));
        return cells;
    }

    // The painter's rule on one page: the background, then the visible
    // windows from the bottom of the stack up.
    std::vector<cell> painted(int page) const {
        std::vector<cell> screen = background_[page];
        // wins_ has the top window first, so walking it backwards paints from the bottom up and
        // lets higher windows overwrite lower ones.
        for (auto it = wins_.rbegin(); it != wins_.rend(); ++it) {
            if (it->page != page || it->hidden) continue;
            paint(screen, *it);
        }
        return screen;
    }

    void paint(std::vector<cell>& screen, const ModelWindow& w) const {
        const size_t width = static_cast<size_t>(w.width());
        for (int r = w.top; r <= w.bottom; ++r)
            std::memcpy(screen.data() + static_cast<size_t>(r - 1) * cols_ + (w.left - 1),
                        w.content.data() + static_cast<size_t>(r - w.top) * width,
                        width * sizeof(cell));
    }

    // The window's rectangle as video memory holds it now.
    std::vector<cell> capture(const ModelWindow& w) const {
        // This gives the window's own cells only while nothing covers it, so callers use it on a
        // window that has just been opened or raised to the top.
        std::vector<cell> cells(static_cast<size_t>(w.height()) * w.width());
        const size_t width = static_cast<size_t>(w.width());
        for (int r = w.top; r <= w.bottom; ++r)
            std::memcpy(
                cells.data() + static_cast<size_t>(r - w.top) * width,
                pc::video_memory() + (cell_address(r, w.left, w.page).linear() - pc::video_base()),
                width * sizeof(cell));
        return cells;
    }

    // ------------------------------------------------------------ checks

    std::string check() const {
        std::vector<Window*> order = stack_order();
        // Comes first because the loop below indexes wins_ with positions from the library's list.
        if (order.size() != wins_.size())
            return format("%zu windows in the stack, %zu in the model", order.size(), wins_.size());
        uint64_t blocks = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const Window* w = order[i];
            const ModelWindow& m = wins_[i];
            // Once the handles agree, the remaining comparisons are known to concern the same
            // window, and a difference in order is reported as such.
            if (w != m.handle) return format("window #%d is not at depth %zu", m.id, i + 1);
            // Depth counts from 1 at the top of the stack.
            if (w->depth != static_cast<int>(i + 1))
                return format("#%d has depth %d at %zu", m.id, w->depth, i + 1);
            if (w->above != (i == 0 ? nullptr : order[i - 1]))
                return format("#%d: above link broken", m.id);
            if (w->hidden != (m.hidden ? 1 : 0))
                return format("#%d: hidden is %d", m.id, w->hidden);
            if (w->top != m.top || w->left != m.left || w->bottom != m.bottom ||
                w->right != m.right)
                return format("#%d at %d,%d,%d,%d, model %d,%d,%d,%d", m.id, w->top, w->left,
                              w->bottom, w->right, m.top, m.left, m.bottom, m.right);
            if (w->page != m.page || (w->attr & 0xFF) != m.attr)
                return format("#%d: page or attr differ", m.id);
            if (w->saved_under == nullptr) return format("#%d: no saved_under", m.id);
            // Each window accounts for two blocks, and for a third while saved_self is set. Three
            // windows, one of them with saved_self, make 7.
            blocks += 2 + (w->saved_self != nullptr ? 1 : 0);
        }
        if (!order.empty() && order.back()->below != nullptr)
            return "bottom window has a below link";
        // Equality catches both a block that leaked, for example in an operation that failed
        // halfway, and one that was released too early.
        if (w_alloc_live() != base_live_ + blocks)
            return format("%llu blocks allocated for %llu held by windows",
                          static_cast<unsigned long long>(w_alloc_live() - base_live_),
                          static_cast<unsigned long long>(blocks));
        for (int page = 0; page < PAGES; ++page) {
            std::vector<cell>& screen = scratch_painted_;
            // Assigning to the scratch vector reuses its storage from step to step.
            screen = background_[page];
            for (auto it = wins_.rbegin(); it != wins_.rend(); ++it) {
                const ModelWindow& m = *it;
                if (m.page != page) continue;
                const size_t n = static_cast<size_t>(m.height()) * m.width();
                // A hidden window adds nothing to the picture, and its saved_under is not
                // compared. Its cells must instead be held, unchanged, in saved_self.
                if (m.hidden) {
                    if (m.handle->saved_self == nullptr ||
                        std::memcmp(m.content.data(), m.handle->saved_self, n * sizeof(cell)) != 0)
                        return format("hidden #%d did not keep its cells", m.id);
                    continue;
                }
                // At this point the picture holds just the layers below this window, which is what
                // saved_under has to contain. Painting the window first would spoil the
                // comparison.
                std::vector<cell> beneath = region(screen, m);
                if (std::memcmp(beneath.data(), m.handle->saved_under, n * sizeof(cell)) != 0)
                    return format("#%d's saved_under is not what lies beneath it", m.id);
                paint(screen, m);
            }
            std::vector<cell>& actual = scratch_actual_;
            read_page(page, actual);
            if (actual == screen) continue;
            // Reached only on a mismatch, to name the first wrong cell. On 80 columns, index 165
            // is reported as row 3, column 6.
            for (size_t i = 0; i < screen.size(); ++i)
                if (actual[i] != screen[i])
                    return format("page %d row %zu col %zu is %04X, the painter's rule gives %04X",
                                  page, i / cols_ + 1, i % cols_ + 1, actual[i], screen[i]);
        }
        return {};
    }

    // The cells that changed between two versions of a window's content lie
    // on screen row `row` (all rows when 0), between the frame columns.
    static bool changes_within(const ModelWindow& w, const std::vector<cell>& before,
                               const std::vector<cell>& after, int row, bool attributes_only) {
        for (int r = w.top; r <= w.bottom; ++r)
            for (int c = w.left; c <= w.right; ++c) {
                const cell a = before[w.index(r, c)], b = after[w.index(r, c)];
                if (a == b) continue;
                if (row != 0 && r != row) return false;
                // Changes in the outermost columns are refused even on the permitted row. A window
                // one or two columns wide has no column between them, so there any change fails.
                if (c <= w.left || c >= w.right) return false;
                // The low byte of a cell is the character and the high byte the attribute, so a
                // difference in the low byte means that text was altered.
                if (attributes_only && (a & 0xFF) != (b & 0xFF)) return false;
            }
        return true;
    }

    // ------------------------------------------------------------ the operations

    void raise(size_t i) {
        // Moves entry i to the front and keeps the others in order: A B C D with i = 2 becomes C A
        // B D. A reference taken to wins_[i] beforehand then names another window, so callers go
        // on with wins_[0].
        std::rotate(wins_.begin(), wins_.begin() + static_cast<long>(i),
                    wins_.begin() + static_cast<long>(i) + 1);
    }

    // A space in the given attribute: 0x17 gives 0x1720.
    static int blank(int attr) { return (attr & 0xFF) << 8 | ' '; }

    std::string step(const Op& op, std::string& call) {
        const uint16_t* v = op.v;
        const bool full = wins_.size() >= max_windows_;
        Kind kind = op.kind;
        // At the limit an open becomes a close, and v[0] then selects the window to close.
        if (full && (kind == OPEN || kind == FRAME || kind == EXPLODE)) kind = CLOSE;
        // With no window there is nothing to select, and the modulo below would divide by zero.
        // Only opens and page changes go ahead.
        if (wins_.empty() && kind != OPEN && kind != FRAME && kind != EXPLODE && kind != PAGE) {
            call = "(nothing open)";
            return {};
        }
        const size_t i = wins_.empty() ? 0 : v[0] % wins_.size();
        // Stays in scope until the step returns, so it covers all of the step's library calls. The
        // operations ask it whether a refusal is excused.
        FailAllocation failure(op.fail);
        switch (kind) {
            case OPEN:
            case FRAME:
            case EXPLODE:
                return open(kind, v, call, failure);
            case CLOSE:
                return close(i, call, failure);
            case RAISE:
                return raise_op(i, call, failure);
            case HIDE:
                return hide(i, call, failure);
            case SHOW:
                return show(i, call);
            case MOVE:
                return move(i, v, call, failure);
            case PUTS:
            case CPUTS:
                return puts(kind, i, v, call, failure);
            case TITLE:
                return title(i, v, call, failure);
            case SCROLL:
                return scroll(i, v, call, failure);
            case CLEAR:
                return clear(i, v, call, failure);
            case COLOR: {
                ModelWindow& w = wins_[i];
                const int fg = v[1] % 16, bg = v[2] % 16;
                call = format("wcolor(#%d, %d, %d)", w.id, fg, bg);
                wcolor(w.handle, fg, bg);
                // The model changes neither cells nor order here, so check() reports a wcolor that
                // repaints or raises. Foreground 14 on background 1 gives 1 * 16 + 14 = 30.
                w.attr = (bg * 16 + fg) & 0xFF;
                return {};
            }
            case BAR:
                return bar(i, v, call, failure);
            case PAGE: {
                const int page = v[1] % PAGES;
                call = format("set_page(%d)", page);
                if (set_page(page) != 1) return "set_page refused";
                // Affects later opens only; windows already open keep the page they were opened
                // on.
                work_page_ = page;
                return {};
            }
            case KIND_COUNT:
                break;
        }
        return "unknown operation";
    }

    std::string open(Kind kind, const uint16_t* v, std::string& call,
                     const FailAllocation& failure) {
        // Only the top left corner is sure to be on the screen. The bottom and right edges may
        // fall outside it, which exercises the shifting modelled below.
        int top = 1 + v[0] % rows_, left = 1 + v[1] % cols_;
        int height = 1 + v[2] % std::min(rows_, 14), width = 1 + v[3] % std::min(cols_, 40);
        // Now and then the request covers the whole screen, starts at row 0 or is one column too
        // wide. The last two cannot be satisfied by shifting.
        if (v[4] % 23 == 0) top = 1, left = 1, height = rows_, width = cols_;
        if (v[4] % 29 == 1) top = 0;
        if (v[4] % 31 == 2) width = cols_ + 1;
        const int bottom = top + height - 1, right = left + width - 1;
        const int fg = v[5] % 16, bg = (v[5] >> 4) % 8;
        ModelWindow m;
        m.top = top, m.left = left, m.bottom = bottom, m.right = right;
        // A window that overhangs is shifted back at its full size. On 80 columns, left 70 and
        // right 89 become 61 and 80. The near edge has to be adjusted first, since the overhang is
        // computed from the far edge.
        if (m.right > cols_) m.left -= m.right - cols_, m.right = cols_;
        if (m.bottom > rows_) m.top -= m.bottom - rows_, m.bottom = rows_;
        const bool valid = m.top >= 1 && m.left >= 1;
        Window* w = nullptr;
        if (kind == OPEN) {
            call = format("wopen(%d, %d, %d, %d)", top, left, bottom, right);
            w = wopen(top, left, bottom, right);
        } else {
            set_frame_style(v[4] % FRAME_STYLE_COUNT);
            set_frame_colors(v[5] >> 8, v[5] >> 12);
            call =
                format("%s(%d, %d, %d, %d, %d, %d) style %d", kind == FRAME ? "wframe" : "wexplode",
                       top, left, bottom, right, fg, bg, v[4] % FRAME_STYLE_COUNT);
            w = kind == FRAME ? wframe(top, left, bottom, right, fg, bg)
                              : wexplode(top, left, bottom, right, fg, bg);
        }
        if (failure.happened()) call += " [allocation failed]";
        // Judged before allocation failures: an impossible request must return null whether or not
        // an allocation failed.
        if (!valid) return w == nullptr ? std::string{} : "an impossible request was opened";
        // A failed open adds nothing to the model, so the check after the step also proves that it
        // left no block and no cell behind.
        if (w == nullptr) return failure.happened() ? std::string{} : "a valid request was refused";
        m.handle = w;
        m.id = next_id_++;
        m.page = work_page_;
        call += format(" -> #%d", m.id);
        if (kind == OPEN) {
            // wopen draws nothing, so the new window's cells are what the model shows at that
            // place. This must be computed before the window joins wins_.
            m.content = region(painted(m.page), m);
        } else {
            m.attr = (bg * 16 + fg) & 0xFF;
            // The model does not draw frames. It takes the border as found on the screen and tests
            // only that the inside is blank; a window with no inside passes.
            m.content = capture(m);
            for (int r = m.top + 1; r < m.bottom; ++r)
                for (int c = m.left + 1; c < m.right; ++c)
                    if (m.content[m.index(r, c)] != blank(m.attr))
                        return "the inside is not blank in fg on bg";
        }
        wins_.insert(wins_.begin(), std::move(m));
        return {};
    }

    std::string close(size_t i, std::string& call, const FailAllocation& failure) {
        call = format("wclose(#%d)", wins_[i].id);
        Window* result = wclose(wins_[i].handle);
        if (failure.happened()) call += " [allocation failed]";
        // No exception is made for a failed allocation: closing has to succeed regardless.
        if (result != nullptr) return "wclose did not return null";
        wins_.erase(wins_.begin() + static_cast<long>(i));
        return {};
    }

    std::string raise_op(size_t i, std::string& call, const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        call = format("wstack(#%d, raise)", w.id);
        wstack(w.handle, WSTACK_RAISE);
        if (failure.happened()) call += " [allocation failed]";
        // After a failed allocation either outcome is accepted, and the model follows what the
        // library did. A hidden window is expected to rise too, and stays hidden.
        if (top_window == w.handle)
            raise(i);
        else if (!failure.happened())
            return "not raised";
        return {};
    }

    std::string hide(size_t i, std::string& call, const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        call = format("whide(#%d)", w.id);
        const int result = whide(w.handle);
        if (failure.happened()) call += " [allocation failed]";
        // Hiding keeps the window's place in the stack. Hiding one that is already hidden must
        // also return 1.
        if (result == 1)
            w.hidden = true;
        else if (!failure.happened())
            return "whide refused";
        return {};
    }

    std::string show(size_t i, std::string& call) {
        ModelWindow& w = wins_[i];
        call = format("wshow(#%d)", w.id);
        // There is no allowance for a failed allocation here: showing must succeed even in a step
        // that carries one.
        if (wshow(w.handle) != 1) return "wshow refused";
        // A window that was hidden comes back on top, while showing a visible one leaves the order
        // alone. The flag is cleared before raise(), after which w names another entry.
        if (w.hidden) {
            w.hidden = false;
            raise(i);
        }
        return {};
    }

    std::string move(size_t i, const uint16_t* v, std::string& call,
                     const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        // Positions run from -3 to two past the last row or column, so all four edges get crossed.
        const int top = v[1] % (rows_ + 6) - 3, left = v[2] % (cols_ + 6) - 3;
        call = format("wmove(#%d, %d, %d)", w.id, top, left);
        const int result = wmove(w.handle, top, left);
        if (failure.happened()) call += " [allocation failed]";
        if (result == 0) return failure.happened() ? std::string{} : "wmove refused";
        const int h = w.bottom - w.top, wd = w.right - w.left;
        // The lower limit is applied first, then the far edge. On 80 columns a window 10 wide (wd
        // = 9) sent to column 75 ends at 80 - 9 = 71. As it is no larger than the screen, the
        // result stays at 1 or above.
        int t = std::max(top, 1), l = std::max(left, 1);
        if (l + wd > cols_) l = cols_ - wd;
        if (t + h > rows_) t = rows_ - h;
        w.top = t, w.left = l, w.bottom = t + h, w.right = l + wd;
        // A hidden window takes the new position but keeps its depth.
        if (!w.hidden) raise(i);
        return {};
    }

    std::string puts(Kind kind, size_t i, const uint16_t* v, std::string& call,
                     const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        // Runs from -1, just above the window, to its last row, so the borders and a row outside
        // are tried too. Columns go from -1 to one past the right edge, or CENTER.
        const int row = v[1] % (w.height() + 1) - 1;
        const int col = v[2] % 5 == 0 ? CENTER : v[2] % (w.width() + 2) - 1;
        std::string text;
        // Up to 23 letters, which may be wider than the window. With v[3] = 3 and v[4] = 0 the
        // text is "voh".
        for (int n = v[3] % 24; n > 0; --n) text += static_cast<char>('a' + (v[4] + n * 7) % 26);
        const int fg = v[5] % 16, bg = (v[5] >> 4) % 16;
        int result;
        if (kind == PUTS) {
            call = format("wputs(#%d, %d, %d, \"%s\")", w.id, row, col, text.c_str());
            result = wputs(w.handle, row, col, text.c_str());
        } else {
            call =
                format("wcputs(#%d, %d, %d, %d, %d, \"%s\")", w.id, row, col, fg, bg, text.c_str());
            result = wcputs(w.handle, row, col, fg, bg, text.c_str());
        }
        if (failure.happened()) call += " [allocation failed]";
        if (w.hidden) return result == 0 ? std::string{} : "a hidden window was written";
        // A visible window may refuse the text. The model is then left as it was, and check()
        // confirms that neither the screen nor the order changed.
        if (result == 0) return {};
        raise(i);
        ModelWindow& top = wins_[0];
        std::vector<cell> after = capture(top);
        if (!changes_within(top, top.content, after, top.top + row, false))
            return "wrote outside its row";
        // The model does not predict the text itself. Once the changes are known to lie in the
        // right row, the cells on the screen become the window's content.
        top.content = std::move(after);
        return {};
    }

    std::string title(size_t i, const uint16_t* v, std::string& call,
                      const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        const int edge = v[1] % 3, align = v[2] % 4;
        const std::string text(v[3] % (w.width() + 1), static_cast<char>('A' + v[4] % 26));
        call = format("wtitle(#%d, %d, %d, \"%s\")", w.id, edge, align, text.c_str());
        const int result = wtitle(w.handle, edge, align, text.c_str());
        if (failure.happened()) call += " [allocation failed]";
        // A hidden window's title must be accepted, yet the model changes neither its cells nor
        // its depth, so check() would find a title written into saved_self.
        if (w.hidden) return result == 1 ? std::string{} : "a hidden window's title was refused";
        // The position on the stack decides here, not the result, because a refused title may
        // still have raised the window.
        if (top_window != w.handle)
            return failure.happened() && result == 0 ? std::string{} : "not raised";
        raise(i);
        ModelWindow& top = wins_[0];
        std::vector<cell> after = capture(top);
        if (result == 0 && after != top.content) return "a refused title wrote";
        if (!changes_within(top, top.content, after, edge == 1 ? top.bottom : top.top, false))
            return "the title left its border";
        top.content = std::move(after);
        return {};
    }

    std::string scroll(size_t i, const uint16_t* v, std::string& call,
                       const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        const int inside = v[1] % 2, n = v[2] % 9 - 4;
        call = format("wscroll(#%d, %d, %d)", w.id, inside, n);
        const int result = wscroll(w.handle, inside, n);
        if (failure.happened()) call += " [allocation failed]";
        const int t = w.top + inside, l = w.left + inside, b = w.bottom - inside,
                  r = w.right - inside;
        // The area is empty when the border is excluded from a window of at most two rows or
        // columns; wscroll must then return 0, as it must for a hidden window.
        if (w.hidden || b < t || r < l)
            return result == 0 ? std::string{} : "scrolled what it cannot";
        if (result == 0) return failure.happened() ? std::string{} : "wscroll refused";
        // Built in a copy, since each row is read from the old content. A positive n moves text
        // down: with rows 5 to 8 and n = 1, row 6 receives row 5, and row 5, whose source would be
        // row 4, is blanked.
        std::vector<cell> next = w.content;
        for (int row = t; row <= b; ++row) {
            const int from = row - n;
            for (int c = l; c <= r; ++c)
                next[w.index(row, c)] = from >= t && from <= b ? w.content[w.index(from, c)]
                                                               : static_cast<cell>(blank(w.attr));
        }
        w.content = std::move(next);
        raise(i);
        return {};
    }

    std::string clear(size_t i, const uint16_t* v, std::string& call,
                      const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        const int inside = v[1] % 2;
        call = format("wclear(#%d, %d)", w.id, inside);
        const int result = wclear(w.handle, inside);
        if (failure.happened()) call += " [allocation failed]";
        if (w.hidden) return result == 0 ? std::string{} : "cleared a hidden window";
        // Unlike wscroll, a clear whose inside is empty must still succeed. The loops then do
        // nothing and the window is only raised.
        if (result == 0) return failure.happened() ? std::string{} : "wclear refused";
        for (int row = w.top + inside; row <= w.bottom - inside; ++row)
            for (int c = w.left + inside; c <= w.right - inside; ++c)
                w.content[w.index(row, c)] = static_cast<cell>(blank(w.attr));
        raise(i);
        return {};
    }

    std::string bar(size_t i, const uint16_t* v, std::string& call, const FailAllocation& failure) {
        ModelWindow& w = wins_[i];
        const int row = v[1] % (w.height() + 1) - 1, col = v[2] % (w.width() + 1) - 1;
        const int count = v[3] % (w.width() + 1), fg = v[4] % 16, bg = (v[4] >> 4) % 8;
        call = format("wbar(#%d, %d, %d, %d, %d, %d)", w.id, row, col, fg, bg, count);
        const int result = wbar(w.handle, row, col, fg, bg, count);
        if (failure.happened()) call += " [allocation failed]";
        if (w.hidden) return result == 0 ? std::string{} : "recoloured a hidden window";
        // The result is not judged further for a window that reached the top, so a bar at an
        // impossible row or column may be refused as long as it changes nothing outside its row.
        if (top_window != w.handle)
            return failure.happened() && result == 0 ? std::string{} : "not raised";
        raise(i);
        ModelWindow& top = wins_[0];
        std::vector<cell> after = capture(top);
        // Passing true demands that the characters stay as they were and only attributes change.
        if (!changes_within(top, top.content, after, top.top + row, true))
            return "recoloured outside its run";
        top.content = std::move(after);
        return {};
    }

    ScreenConfig screen_;
    uint32_t seed_;
    size_t max_windows_;
    int rows_ = 0, cols_ = 0;
    int work_page_ = 0;
    uint64_t base_live_ = 0;
    std::vector<cell> background_[PAGES];
    std::vector<ModelWindow> wins_;  // the stack, top first
    // Mutable because check() is const but reuses them as working storage; their contents mean
    // nothing between calls.
    mutable std::vector<cell> scratch_painted_, scratch_actual_;
    int next_id_ = 1;
};

}  // namespace vyx::testing::model
