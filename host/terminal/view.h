// The part of the emulated screen that a smaller terminal shows: a view of
// rows and columns at an origin on the screen. It follows what the program
// is working on (a rectangle of cells: the text cursor, or the top window),
// moving only when that leaves it and never more often than HOLD_NS, so a
// program that opens windows all over the screen stays watchable; the user
// moves it by hand too, and it then stays put until the program works on
// something else. The cells along its edges carry marks where there is more
// of the screen beyond them, on cells that show nothing. Pure: sizes,
// rectangles and times in, an origin out; the terminal host draws through it
// and maps clicks through it. The overview (below) shows a tall screen whole.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vyx::host {

// A rectangle of screen cells, 0-based, edges included.
struct CellArea {
    int top = 0, left = 0, bottom = -1, right = -1;
    bool empty() const { return bottom < top || right < left; }
    int rows() const { return bottom - top + 1; }
    int cols() const { return right - left + 1; }
    // Taller than the view, its bottom rows are what the user needs first
    // (a window with its title on the bottom border); else its top rows.
    bool bottom_first = false;
    bool operator==(const CellArea&) const = default;
};

class View {
  public:
    // The least a terminal must show for the view to be of use; a smaller
    // one shows the notice that asks for a larger terminal.
    static constexpr int MIN_ROWS = 12, MIN_COLS = 40;
    // The view follows by itself at most this often.
    static constexpr uint64_t HOLD_NS = 500'000'000;

    // The view does not move under a pointer in use: a button held, or the
    // mouse reported this recently.
    static constexpr uint64_t POINTER_HOLD_NS = 1'500'000'000;

    enum class Mark : uint8_t { NONE, UP, DOWN, LEFT, RIGHT };
    struct PlacedMark {
        int row = 0, col = 0;  // a cell of the view, 0-based
        Mark mark = Mark::NONE;
        bool operator==(const PlacedMark&) const = default;
    };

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
    // is the area of the cells changed outside the view (and outside the
    // window) since the last frame. What was written is followed until it
    // goes (`written_gone`: its cells show nothing again, or what they
    // showed before), or a new window comes; then the window is again.
    CellArea target(const CellArea& cursor, const CellArea& window, const CellArea& written,
                    bool written_gone = false);
    // What is written outside the view that the view follows now (empty:
    // none).
    const CellArea& written() const { return written_; }
    // What the program works on now (empty: nothing in particular), seen at
    // `now_ns`. The view moves when that has left it: centred on it when it
    // fits, else to its top-left corner (its bottom rows, for an area that
    // asks for them); a move due within HOLD_NS of the last one waits for it
    // (see deadline()). While `pointer_busy` (the user works with the
    // mouse) the view stays unless the target has left it entirely, and a
    // target left partly in view then stays so, as if moved by hand.
    void follow(const CellArea& target, uint64_t now_ns, bool pointer_busy = false);
    // When follow() should be called again for a move held back; UINT64_MAX
    // when none is.
    uint64_t deadline() const { return pending_ ? next_move_ : UINT64_MAX; }
    // Moves the view by hand, kept on the screen. It stays where the user
    // put it until the program works on something else.
    void scroll(int rows, int cols);
    // Moves the view by hand to centre the screen cell (row, col), as far
    // as the screen allows.
    void look_at(int row, int col);

    // The screen cell a view cell (0-based) shows; false outside the view.
    bool to_screen(int view_row, int view_col, int& row, int& col) const;
    // The marks along the view's edges, an arrow on each side beyond which
    // more of the screen lies: ▲ on the top row, ▼ on the bottom row (each
    // from the right end leftwards), ◄ on the left column and ► on the right
    // column (each from the bottom upwards). Each goes on the first cell of
    // its edge, from that end, that `blank` says shows nothing, and on none
    // when no cell of that edge is blank: a mark never hides what the
    // program shows.
    std::vector<PlacedMark> marks(const std::function<bool(int view_row, int view_col)>& blank) const;

  private:
    void clamp();
    bool shows(const CellArea& a) const;
    bool touches(const CellArea& a) const;
    void place(const CellArea& a);

    int screen_rows_ = 0, screen_cols_ = 0, rows_ = 0, cols_ = 0;
    int top_ = 0, left_ = 0;
    CellArea target_;
    CellArea window_;       // the top window the last target() saw
    CellArea written_;      // written outside the view under that window: followed
    bool by_hand_ = false;  // moved by the user since the target last changed (or left by the pointer)
    bool pending_ = false;  // a move waits for the hold to pass
    uint64_t next_move_ = 0;
};

// The whole of a tall screen in a terminal with fewer rows (or columns):
// each terminal row shows two screen rows (three here and there when even
// that does not fit), a screen cell's colour in each half of the terminal
// cell (the upper-half block in the upper row's colour over the lower's),
// and where one of the rows holds a character, that character in its own
// colours instead: text stays readable, windows keep their frames.
class Overview {
  public:
    // Lays the overview of a screen of `screen_rows` x `screen_cols` out in
    // a terminal of `term_rows` x `term_cols` cells.
    void resize(int screen_rows, int screen_cols, int term_rows, int term_cols);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // The screen rows [first, end) and columns that overview cell shows.
    void rows_of(int row, int& first, int& end) const;
    void cols_of(int col, int& first, int& end) const;
    // The screen cell at the middle of what an overview cell shows (a click
    // there goes to it), clamped to the overview.
    void to_screen(int row, int col, int& screen_row, int& screen_col) const;
    // The overview's cells (`rows()` x `cols()`, character low, attribute
    // high) from the screen's, `cell(row, col)` 0-based; `blink`: attribute
    // bit 7 blinks rather than brightening the background.
    void build(const std::function<uint16_t(int row, int col)>& cell, bool blink);
    const std::vector<uint16_t>& cells() const { return cells_; }

    // One overview cell from the screen cells it covers, `rows` x `cols` of
    // them row by row: the character of highest rank among them (letters,
    // digits and punctuation first, then other glyphs; the uppermost, then
    // leftmost, of a rank) in its own colours; with none, the upper-half
    // block in the first row's colour over the last row's (black below the
    // screen's last row when `rows` is 1).
    static uint16_t compose(const uint16_t* covered, int rows, int cols, bool blink);

  private:
    int screen_rows_ = 0, screen_cols_ = 0, rows_ = 0, cols_ = 0;
    std::vector<uint16_t> cells_;
    std::vector<uint16_t> scratch_;
};

// Whether a cell of the emulated screen shows nothing (a blank glyph, or
// text in the colour of its own background), on a monochrome adapter
// (`mono`: an underline shows) or not.
bool shows_nothing(uint16_t cell, bool mono);

// The lines of a notice in a terminal of `rows` x `cols`: `text` broken at
// spaces into lines that fit, the first of `texts` that fits in the rows
// (the last one cut to fit otherwise).
std::vector<std::string> fit_notice(const std::vector<std::string>& texts, int rows, int cols);

}  // namespace vyx::host
