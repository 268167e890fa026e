#include "host/terminal/display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <cwchar>

#include "host/screen.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/terminfo.h"
#include "pc/machine.h"
#include "pc/memory.h"

// After the project's headers: curses.h defines macros of its own.
#include <curses.h>

namespace vyx::host {

namespace {

// The PC's colour numbers (blue is 1, red 4) as the terminal's (red is 1, blue 4).
constexpr short TERMINAL_COLOUR[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr char MOUSE_OFF[] = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l";

void write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t k = ::write(fd, data, n);
        if (k <= 0) return;
        data += k;
        n -= static_cast<size_t>(k);
    }
}

// The cursor's shape as a DECSCUSR style: 0 hidden, 1 blinking block, 3
// blinking underline. The PC draws scan lines `start` to `end` of a cell
// `height` lines tall; a cursor that starts in the upper half looks like a block.
int cursor_style(uint16_t shape, int height) {
    int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    if (height <= 0) height = 16;
    return start < height / 2 && end >= start ? 1 : 3;
}

}  // namespace

bool Display::start(int tty_fd) {
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    tty_fd_ = tty_fd;
    out_ = fdopen(dup(tty_fd), "w");
    in_ = fdopen(dup(tty_fd), "r");
    if (out_ == nullptr || in_ == nullptr) {
        stop();
        return false;
    }
    screen_ = newterm(nullptr, out_, in_);
    if (screen_ == nullptr) {
        stop();
        return false;
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    setup_colours();

    cursor_style_ = terminfo::capability("Ss");
    restore_ = MOUSE_OFF + terminfo::capability("sgr0") + terminfo::capability("cnorm") +
               terminfo::capability("Se") + terminfo::capability("rmcup");
    if (restore_.find("\033[0m") == std::string::npos) restore_ += "\033[0m";
    cursor_shape_sent_ = -1;
    layout_ = {};
    shown_valid_ = false;
    return true;
}

void Display::stop() {
    if (screen_ != nullptr) {
        write_all(tty_fd_, MOUSE_OFF, sizeof MOUSE_OFF - 1);
        if (!cursor_style_.empty()) {
            std::string reset = terminfo::capability("Se");
            write_all(tty_fd_, reset.data(), reset.size());
        }
        curs_set(1);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
    }
    if (out_ != nullptr) fclose(out_);
    if (in_ != nullptr) fclose(in_);
    out_ = in_ = nullptr;
}

void Display::setup_colours() {
    colours_ = Colours::MONO;
    pair_zero_is_grey_ = false;
    if (!has_colors() || start_color() != OK) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 256)
        colours_ = Colours::SIXTEEN;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
        colours_ = Colours::EIGHT;
    else
        return;
    const int n = colours_ == Colours::SIXTEEN ? 16 : 8;
    // Every pair is set explicitly when the terminal has enough of them;
    // otherwise pair 0 (the terminal's own colours, assumed grey on black)
    // stands for grey on black.
    pair_zero_is_grey_ = COLOR_PAIRS < n * n + 1;
    if (pair_zero_is_grey_) assume_default_colors(7, 0);
    for (int bg = 0; bg < n; ++bg)
        for (int fg = 0; fg < n; ++fg)
            if (short p = pair_of(fg, bg); p != 0)
                init_pair(p, TERMINAL_COLOUR[fg], TERMINAL_COLOUR[bg]);
}

short Display::pair_of(int fg, int bg) const {
    const int n = colours_ == Colours::SIXTEEN ? 16 : 8;
    fg %= n;
    bg %= n;
    if (pair_zero_is_grey_) return static_cast<short>(bg * n + (fg ^ 7));
    return static_cast<short>(1 + bg * n + fg);
}

void Display::invalidate() {
    shown_valid_ = false;
    layout_ = {};
}

void Display::resize() {
    if (!active()) return;
    winsize ws{};
    if (ioctl(tty_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    invalidate();
    // After a stop the terminal has its own cursor style back.
    cursor_shape_sent_ = -1;
}

void Display::screen_cell(int term_row, int term_col, int& row, int& col) const {
    int rows = layout_.rows > 0 ? layout_.rows : 25, cols = layout_.cols > 0 ? layout_.cols : 80;
    row = term_row < rows ? term_row : rows - 1;
    col = cols <= 40 ? term_col / 2 : term_col;
    if (col >= cols) col = cols - 1;
    if (row < 0) row = 0;
    if (col < 0) col = 0;
}

bool Display::shows(int term_row, int term_col) const {
    if (!layout_.fits) return false;
    const int width = layout_.cols <= 40 ? layout_.cols * 2 : layout_.cols;
    return term_row >= 0 && term_row < layout_.rows && term_col >= 0 && term_col < width;
}

// ---------------------------------------------------------------- a frame

void Display::draw() {
    if (!active()) return;
    Layout l;
    l.rows = screen_rows();
    l.cols = screen_cols();
    getmaxyx(stdscr, l.term_rows, l.term_cols);
    l.blink = blink_enabled();
    l.mono = pc::powered() && pc::config().adapter == pc::Adapter::MDA;
    const int width = l.cols <= 40 ? l.cols * 2 : l.cols;
    l.fits = l.rows > 0 && l.rows <= l.term_rows && width <= l.term_cols;
    if (!(l == layout_)) {
        layout_ = l;
        shown_valid_ = false;
        erase();
        if (!l.fits) draw_notice(l);
    }
    if (l.fits) {
        const auto cells = static_cast<size_t>(l.rows * l.cols);
        if (!shown_valid_) shown_.assign(cells, 0);
        for (int r = 0; r < l.rows; ++r) {
            for (int c = 0; c < l.cols; ++c) {
                uint16_t cell = cell_at(r + 1, c + 1);
                uint16_t& was = shown_[static_cast<size_t>(r * l.cols + c)];
                if (shown_valid_ && was == cell) continue;
                was = cell;
                put_cell(r, c, cell, l.blink);
            }
        }
        shown_valid_ = true;
        place_cursor(l);
    } else {
        curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
    // The cursor's shape goes after the frame, which ncurses has sent.
    if (pending_style_ != cursor_shape_sent_ && !cursor_style_.empty()) {
        cursor_shape_sent_ = pending_style_;
        std::string bytes = terminfo::with_parameter(cursor_style_, pending_style_);
        write_all(tty_fd_, bytes.data(), bytes.size());
    }
}

void Display::draw_notice(const Layout& l) {
    char need[96], have[96];
    if (l.rows <= 0) {
        std::snprintf(need, sizeof need, "The program shows a graphics screen,");
        std::snprintf(have, sizeof have, "which a text terminal cannot draw.");
    } else {
        const int width = l.cols <= 40 ? l.cols * 2 : l.cols;
        std::snprintf(need, sizeof need, "This screen needs a terminal of %d x %d.", width, l.rows);
        std::snprintf(have, sizeof have, "This one is %d x %d: please make it larger.", l.term_cols,
                      l.term_rows);
    }
    const char* lines[] = {need, have};
    int top = l.term_rows / 2 - 1;
    for (int i = 0; i < 2; ++i) {
        int len = static_cast<int>(std::strlen(lines[i]));
        int left = len < l.term_cols ? (l.term_cols - len) / 2 : 0;
        mvaddnstr(top + i < 0 ? 0 : top + i, left, lines[i], l.term_cols);
    }
}

void Display::put_cell(int row, int col, uint16_t cell, bool blink) {
    auto ch = static_cast<uint8_t>(cell & 0xFF);
    auto a = static_cast<uint8_t>(cell >> 8);
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (layout_.mono) {
        // The monochrome adapter: underline (foreground 1), bright (bit 3),
        // reverse (70h), nothing shown (00h, 08h, 80h, 88h), blink (bit 7).
        bool reverse = (a & 0x77) == 0x70, blank = (a & 0x77) == 0;
        if (reverse)
            attrs |= A_REVERSE;
        else if ((a & 0x07) == 0x01)
            attrs |= A_UNDERLINE;
        if ((a & 0x08) && !reverse) attrs |= A_BOLD;
        if (blink && (a & 0x80)) attrs |= A_BLINK;
        if (blank) ch = ' ';
        if (colours_ != Colours::MONO) pair = pair_of(7, 0);
    } else {
        int fg = a & 0x0F, bg = a >> 4;
        if (blink && (bg & 8)) attrs |= A_BLINK;
        if (blink) bg &= 7;
        switch (colours_) {
            case Colours::SIXTEEN:
                pair = pair_of(fg, bg);
                break;
            case Colours::EIGHT:
                pair = pair_of(fg & 7, bg & 7);
                if (fg & 8) attrs |= A_BOLD;
                break;
            case Colours::MONO:
                if ((bg & 7) > (fg & 7)) attrs |= A_REVERSE;
                if (fg & 8) attrs |= A_BOLD;
                break;
        }
    }

    wchar_t glyph[2] = {L' ', 0};
    attr_t glyph_attrs = attrs;
    if (utf8_) {
        auto w = static_cast<wchar_t>(cp437_to_unicode(ch));
        glyph[0] = wcwidth(w) == 1 ? w : static_cast<wchar_t>(ascii_look_alike(ch));
    } else if (char acs = acs_letter(ch)) {
        glyph[0] = static_cast<wchar_t>(acs);
        glyph_attrs |= A_ALTCHARSET;
    } else {
        glyph[0] = static_cast<wchar_t>(ascii_look_alike(ch));
    }
    cchar_t cc;
    setcchar(&cc, glyph, glyph_attrs, pair, nullptr);
    if (layout_.cols > 40) {
        mvwadd_wch(stdscr, row, col, &cc);
        return;
    }
    // 40 columns: every cell two terminal columns wide, lines carried on.
    mvwadd_wch(stdscr, row, col * 2, &cc);
    if (!reaches_right_edge(ch)) {
        wchar_t blank[2] = {L' ', 0};
        setcchar(&cc, blank, attrs, pair, nullptr);
    }
    mvwadd_wch(stdscr, row, col * 2 + 1, &cc);
}

void Display::place_cursor(const Layout& l) {
    int row = 0, col = 0;
    cursor_position(row, col);
    if (!cursor_visible() || row < 1 || col < 1 || row > l.rows || col > l.cols) {
        curs_set(0);
        return;
    }
    uint16_t shape = pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE));
    int height = pc::peekw(pc::bda::at(pc::bda::CHAR_HEIGHT));
    if (l.mono)
        height = 14;
    else if (pc::config().adapter == pc::Adapter::CGA)
        height = 8;
    int style = cursor_style(shape, height);
    curs_set(style == 1 ? 2 : 1);
    wmove(stdscr, row - 1, l.cols <= 40 ? (col - 1) * 2 : col - 1);
    pending_style_ = style;
}

}  // namespace vyx::host
