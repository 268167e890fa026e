// The part of the emulated screen that a smaller terminal shows: a view of
// rows and columns at an origin on the screen. It follows what the program
// is working on (a rectangle of cells: the text cursor, or the top window),
// moving only when that leaves it and never more often than HOLD_NS, so a
// program that opens windows all over the screen stays watchable; the user
// moves it by hand too, and it then stays put until the program works on
// something else. The cells along its edges carry marks where there is more
// of the screen beyond them. Pure: sizes, rectangles and times in, an origin
// out; the terminal host draws through it and maps clicks through it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vyx::host {

// A rectangle of screen cells, 0-based, edges included.
struct CellArea {
    int top = 0, left = 0, bottom = -1, right = -1;
    bool empty() const { return bottom < top || right < left; }
    int rows() const { return bottom - top + 1; }
    int cols() const { return right - left + 1; }
    bool operator==(const CellArea&) const = default;
};

class View {
  public:
    // The least a terminal must show for the view to be of use; a smaller
    // one shows the notice that asks for a larger terminal.
    static constexpr int MIN_ROWS = 12, MIN_COLS = 40;
    // The view follows by itself at most this often.
    static constexpr uint64_t HOLD_NS = 500'000'000;

    enum class Mark : uint8_t { NONE, UP, DOWN, LEFT, RIGHT };

    // The screen is `screen_rows` x `screen_cols` cells; the terminal has
    // room for `rows` x `cols` of them. The origin stays where it can.
    void resize(int screen_rows, int screen_cols, int rows, int cols);
    // Whether the terminal has room for the whole screen.
    bool whole() const { return rows_ >= screen_rows_ && cols_ >= screen_cols_; }
    // Whether the terminal is too small for a view of use (or there is no
    // text screen to show).
    bool too_small() const;
    int top() const { return top_; }
    int left() const { return left_; }
    // The rows and columns shown: the terminal's, at most the screen's.
    int rows() const { return rows_ < screen_rows_ ? rows_ : screen_rows_; }
    int cols() const { return cols_ < screen_cols_ ? cols_ : screen_cols_; }

    // What the view follows, from what a frame shows: the text cursor when
    // it is shown (`cursor` not empty); else the top window, unless that
    // stayed as it was while the program wrote only outside the view (a
    // line at the bottom of the screen, say): then what it wrote. `written`
    // is the area of the cells changed outside the view since the last frame.
    CellArea target(const CellArea& cursor, const CellArea& window, const CellArea& written);
    // What the program works on now (empty: nothing in particular), seen at
    // `now_ns`. The view moves when that has left it: centred on it when it
    // fits, else to its top-left corner; a move due within HOLD_NS of the
    // last one waits for it (see deadline()).
    void follow(const CellArea& target, uint64_t now_ns);
    // When follow() should be called again for a move held back; UINT64_MAX
    // when none is.
    uint64_t deadline() const { return pending_ ? next_move_ : UINT64_MAX; }
    // Moves the view by hand, kept on the screen. It stays where the user
    // put it until the program works on something else.
    void scroll(int rows, int cols);

    // The screen cell a view cell (0-based) shows; false outside the view.
    bool to_screen(int view_row, int view_col, int& row, int& col) const;
    // The mark drawn over a view cell: an arrow on the side where more of
    // the screen lies beyond the view (top-right and bottom-right corners for
    // rows above and below, the bottom row's ends for columns).
    Mark mark_at(int view_row, int view_col) const;

  private:
    void clamp();
    bool shows(const CellArea& a) const;
    void place(const CellArea& a);

    int screen_rows_ = 0, screen_cols_ = 0, rows_ = 0, cols_ = 0;
    int top_ = 0, left_ = 0;
    CellArea target_;
    CellArea window_;       // the top window the last target() saw
    CellArea written_;      // written outside the view under that window: followed
    bool by_hand_ = false;  // moved by the user since the target last changed
    bool pending_ = false;  // a move waits for the hold to pass
    uint64_t next_move_ = 0;
};

// The lines of a notice in a terminal of `rows` x `cols`: `text` broken at
// spaces into lines that fit, the first of `texts` that fits in the rows
// (the last one cut to fit otherwise).
std::vector<std::string> fit_notice(const std::vector<std::string>& texts, int rows, int cols);

}  // namespace vyx::host
