// The emulated screen drawn in the terminal through ncurses: code page 437
// glyphs (the terminal's line-drawing set where the locale is not UTF-8),
// the adapter's colours and attributes, the hardware cursor, 40-column modes
// at double width. A back buffer of what was last drawn keeps each frame to
// the cells that changed; ncurses sends the frame in one write.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct screen;

namespace vyx::host {

class Display {
  public:
    // Starts ncurses on the terminal `tty_fd` (raw input, no echo); false
    // when the terminal cannot be driven.
    bool start(int tty_fd);
    // Gives the terminal back (endwin) and frees ncurses' screen.
    void stop();
    bool active() const { return screen_ != nullptr; }
    bool utf8() const { return utf8_; }

    // Draws what changed since the last frame and sends it.
    void draw();
    // Forgets what the terminal shows, so the next draw repaints everything.
    void invalidate();
    // The terminal has a new size (after SIGWINCH).
    void resize();
    // A terminal cell (0-based) as a cell of the emulated screen, clamped to it.
    void screen_cell(int term_row, int term_col, int& row, int& col) const;
    // Whether the terminal cell (0-based) shows a cell of the emulated screen:
    // not in the margin of a larger terminal, nor anywhere while the notice
    // that the terminal is too small is up.
    bool shows(int term_row, int term_col) const;

    // Bytes that turn mouse reporting off, reset colours, show the cursor
    // and leave the alternate screen: sent on every way out, from a signal
    // handler too.
    const std::string& restore_bytes() const { return restore_; }

  private:
    enum class Colours { MONO, EIGHT, SIXTEEN };
    struct Layout {
        int rows = -1, cols = -1, term_rows = -1, term_cols = -1;
        bool blink = false, mono = false, fits = false;
        bool operator==(const Layout&) const = default;
    };
    void setup_colours();
    void put_cell(int row, int col, uint16_t cell, bool blink);
    void draw_notice(const Layout& l);
    void place_cursor(const Layout& l);
    short pair_of(int fg, int bg) const;

    screen* screen_ = nullptr;
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    int tty_fd_ = -1;
    bool utf8_ = false;
    Colours colours_ = Colours::MONO;
    bool pair_zero_is_grey_ = false;  // too few pairs: pair 0 stands for grey on black
    std::string cursor_style_;        // terminfo Ss, when the terminal has it
    std::string restore_;
    int cursor_shape_sent_ = -1;
    int pending_style_ = -1;
    Layout layout_;
    std::vector<uint16_t> shown_;  // cells as last drawn
    bool shown_valid_ = false;
};

}  // namespace vyx::host
