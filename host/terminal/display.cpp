#include "host/terminal/display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>


#include "host/screen.h"
#include "host/settings.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/row_changes.h"
#include "host/terminal/terminfo.h"
#include "host/terminal/view.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/video_bios.h"

namespace vyx::host {

namespace {

constexpr char MOUSE_OFF[] = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l";
// Unchanged cells between two changed ones on a row that are sent again
// rather than moving the cursor over them (a move costs about as much).
constexpr int GAP = 3;

void write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t k = ::write(fd, data, n);
        if (k <= 0) return;
        data += k;
        n -= static_cast<size_t>(k);
    }
}

// A terminfo capability without its padding ("$<5>"): the terminal emulators
// this runs in need none, and the bytes would otherwise be shown.
std::string unpadded(std::string s) {
    for (size_t at; (at = s.find("$<")) != std::string::npos;) {
        size_t end = s.find('>', at);
        if (end == std::string::npos) break;
        s.erase(at, end - at + 1);
    }
    return s;
}

std::string cap(const char* name) { return unpadded(terminfo::capability(name)); }

std::string with_parameter(const std::string& capability, int value) {
    return unpadded(terminfo::with_parameter(capability, value));
}

// The parameters of a plain "CSI params m", or false.
bool sgr_parameters(std::string_view s, std::string_view& params) {
    if (s.size() < 3 || s.substr(0, 2) != "\033[" || s.back() != 'm') return false;
    params = s.substr(2, s.size() - 3);
    for (char c : params)
        if ((c < '0' || c > '9') && c != ';' && c != ':') return false;
    return true;
}

void append_number(std::string& out, int v) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) out += digits[--n];
}

// The cursor's shape as a DECSCUSR style: 1 blinking block, 3 blinking
// underline. The PC draws scan lines `start` to `end` of a cell `height`
// lines tall; a cursor that starts in the upper half looks like a block.
int cursor_style(uint16_t shape, int height) {
    int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    if (height <= 0) height = 16;
    return start < height / 2 && end >= start ? 1 : 3;
}

}  // namespace

// ---------------------------------------------------------------- start and stop

bool Display::start(int tty_fd) {
    // The program's own choice of character type is kept if the terminal
    // turns out not to be usable.
    const char* program_ctype = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = program_ctype != nullptr ? program_ctype : "C";
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    tty_fd_ = tty_fd;
    if (terminfo::setup(tty_fd)) {
        // A terminal that cannot move its cursor to a given cell cannot
        // show a screen.
        if (!terminfo::capability("cup").empty()) {
            started();
            return true;
        }
        terminfo::release();
    }
    std::setlocale(LC_CTYPE, kept.c_str());
    return false;
}

void Display::started() {
    active_ = true;
    read_terminal();
    // The program's mode: keys as they come, unechoed, no character taken
    // for a signal or for flow control, no line ends translated either way,
    // and output kept on an interrupt (the mode the screen library's raw,
    // noecho, nonl and intrflush(FALSE) set, from the mode found).
    termios mode{};
    if (tcgetattr(tty_fd_, &mode) == 0) {
        mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
        mode.c_lflag |= NOFLSH;
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
        mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        tcsetattr(tty_fd_, TCSADRAIN, &mode);
    }
    restore_ = MOUSE_OFF + caps_.sgr0 + caps_.cnorm + cap("Se") + cap("rmcup");
    if (restore_.find("\033[0m") == std::string::npos) restore_ += "\033[0m";
    build_glyphs();
    styles_valid_ = false;
    cursor_shape_sent_ = -1;
    resize();
    // The terminal set up (the line-drawing set enabled, the alternate
    // screen, the whole screen scrolling, plain attributes, no insert mode,
    // the right margin wrapping, the keypad in its own mode) before any frame.
    const std::string enter = enter_bytes();
    write_all(tty_fd_, enter.data(), enter.size());
}

Display::Display() {}

Display::~Display() {
    for (size_t a = 0; a < 256; ++a)
        if (style_built_[a]) style(a).~Style();
}

void Display::stop() {
    if (active_) {
        std::string bytes = MOUSE_OFF + caps_.sgr0;
        if (line_set_now_ != 0) bytes += caps_.rmacs;
        if (!caps_.cursor_style.empty()) bytes += cap("Se");
        bytes += caps_.cnorm;
        bytes += leave_bytes();
        write_all(tty_fd_, bytes.data(), bytes.size());
        terminfo::release();
        active_ = false;
    }
}

std::string Display::enter_bytes() const {
    const Caps& c = caps_;
    std::string b = c.enacs + c.smcup;
    if (!c.csr.empty()) b += unpadded(terminfo::with_parameters(c.csr, 0, term_rows_ - 1));
    // Plain attributes: the reset, or where there is none each mode's end.
    b += !c.sgr0.empty() ? c.sgr0 : c.rmso + c.rmul + c.rmacs;
    b += c.rmir;
    if (!c.smam.empty() && !c.rmam.empty()) b += c.am ? c.smam : c.rmam;
    return b + c.rmkx;
}

std::string Display::leave_bytes() const {
    const Caps& c = caps_;
    return unpadded(terminfo::with_parameters(c.cup, term_rows_ - 1, 0)) + c.rmcup + "\r" + c.rmkx;
}

void Display::read_terminal() {
    Caps c;
    c.cup = cap("cup");
    // The ANSI cursor moves: to a row and column, and forward.
    c.ansi_cup = c.cup == "\033[%i%p1%d;%p2%dH" && cap("cuf") == "\033[%p1%dC" &&
                 cap("cuf1") == "\033[C";
    c.clear = cap("clear");
    c.sgr0 = cap("sgr0");
    c.smacs = cap("smacs");
    c.rmacs = cap("rmacs");
    c.civis = cap("civis");
    c.cnorm = cap("cnorm");
    c.cvvis = cap("cvvis");
    c.cursor_style = cap("Ss");
    c.bold = cap("bold");
    c.smul = cap("smul");
    c.blink = cap("blink");
    c.rev = cap("rev");
    c.setaf_template = cap("setaf");
    c.setab_template = cap("setab");
    c.enacs = cap("enacs");
    c.smcup = cap("smcup");
    c.rmcup = cap("rmcup");
    c.csr = cap("csr");
    c.rmso = cap("rmso");
    c.rmul = cap("rmul");
    c.rmir = cap("rmir");
    c.smam = cap("smam");
    c.rmam = cap("rmam");
    c.rmkx = cap("rmkx");
    c.am = terminfo::flag("am");
    c.last_cell_scrolls = c.am && !terminfo::flag("xenl");
    // ECMA-48 REP, where terminfo says the terminal has it; not in the
    // line-drawing set, whose repeat terminals do not agree on.
    c.repeat = utf8_ && !c.last_cell_scrolls && cap("rep") == "%p1%c\033[%p2%{1}%-%db";
    caps_ = c;

    int colours = terminfo::number("colors");
    if (c.setaf_template.empty() || c.setab_template.empty()) colours = -1;
    caps_.colours = colours;
    const bool direct = terminfo::flag("RGB") || terminfo::number("RGB") > 0;
    colour_mode_ = choose_colour_mode(colours, direct, settings::environment("COLORTERM"),
                                      settings::value(settings::PALETTE));
}

// ---------------------------------------------------------------- the tables

void Display::build_glyphs() {
    const std::string acs_map = unpadded(terminfo::capability("acsc"));
    const bool line_set = !caps_.smacs.empty() && !caps_.rmacs.empty();
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<uint8_t>(b);
        Glyph g;
        std::string bytes;
        if (utf8_) {
            auto w = static_cast<wchar_t>(cp437_to_unicode(ch));
            if (wcwidth(w) == 1)
                append_utf8(bytes, static_cast<char32_t>(w));
            else
                bytes = ascii_look_alike(ch);
        } else if (char letter = acs_letter(ch); letter != 0 && line_set) {
            // The terminal's own character for the line-drawing letter.
            char shown = 0;
            for (size_t i = 0; i + 1 < acs_map.size(); i += 2)
                if (acs_map[i] == letter) shown = acs_map[i + 1];
            if (shown != 0) {
                bytes = shown;
                g.line_set = true;
            } else {
                bytes = ascii_look_alike(ch);
            }
        } else {
            bytes = ascii_look_alike(ch);
        }
        std::memcpy(g.bytes, bytes.data(), bytes.size());
        g.size = static_cast<uint8_t>(bytes.size());
        glyphs_[ch] = g;
    }
}

Display::Style Display::make_style(const Look& look, ColourCodes& codes) const {
    Style style;
    style.blank = look.blank;
    // At most four attributes and two colours, each a view of the
    // capability, of a colour code expanded once, or of one made here.
    std::array<std::string_view, 6> parts;
    std::array<std::string, 2> made;
    size_t count = 0;
    if (look.bold) parts[count++] = caps_.bold;
    if (look.underline) parts[count++] = caps_.smul;
    if (look.blink) parts[count++] = caps_.blink;
    if (look.reverse) parts[count++] = caps_.rev;
    style.flags = look.bold | look.underline << 1 | look.blink << 2 | look.reverse << 3;
    const size_t attribute_parts = count;
    auto colour = [&](bool fore, int n, Rgb rgb) {
        std::string& s = made[fore ? 0 : 1];
        if (look.rgb && n < 0) {
            s = fore ? "\033[38;2;" : "\033[48;2;";
            append_number(s, rgb.r);
            s += ';';
            append_number(s, rgb.g);
            s += ';';
            append_number(s, rgb.b);
            s += 'm';
            parts[count++] = s;
            (fore ? style.fg_key : style.bg_key) = 1 << 24 | rgb.r << 16 | rgb.g << 8 | rgb.b;
        } else if (n >= 0 && n >= caps_.colours) {
            // 256 colours asked for where terminfo knows fewer.
            s = fore ? "\033[38;5;" : "\033[48;5;";
            append_number(s, n);
            s += 'm';
            parts[count++] = s;
            (fore ? style.fg_key : style.bg_key) = n;
        } else if (n >= 0) {
            const std::string& capability = fore ? caps_.setaf_template : caps_.setab_template;
            if (n > 0xFF) {
                s = with_parameter(capability, n);
                parts[count++] = s;
            } else {
                int16_t& at = codes.at[fore ? 0 : 1][static_cast<size_t>(n)];
                if (at < 0) {
                    at = static_cast<int16_t>(codes.codes.size());
                    codes.codes.push_back(with_parameter(capability, n));
                }
                parts[count++] = codes.codes[static_cast<size_t>(at)];
            }
            (fore ? style.fg_key : style.bg_key) = n;
        } else {
            ++count;
        }
    };
    colour(true, look.fg, look.fg_rgb);
    colour(false, look.bg, look.bg_rgb);

    // One "CSI 0;...m" where every part is a plain SGR sequence and the reset
    // is one too.
    style.plain = plain_reset_;
    // The parameters of each part first, then the sequence made at once.
    std::array<std::string_view, 6> params_of;
    size_t merged_size = 4;  // "CSI 0" and "m"
    std::string_view params, fg, bg;
    for (size_t i = 0; i < count && style.plain; ++i) {
        if (parts[i].empty()) continue;
        if (!sgr_parameters(parts[i], params)) {
            style.plain = false;
            break;
        }
        params_of[i] = params;
        merged_size += 1 + params.size();
        if (i == attribute_parts || i == attribute_parts + 1) {
            if (params.size() > MAX_COLOUR_PARAMETERS) {
                style.plain = false;
                break;
            }
            (i == attribute_parts ? fg : bg) = params;
        }
    }
    if (style.plain) {
        style.bytes.resize(merged_size);
        char* o = style.bytes.data();
        std::memcpy(o, "\033[0", 3);
        o += 3;
        for (size_t i = 0; i < count; ++i) {
            if (parts[i].empty()) continue;
            *o++ = ';';
            if (!params_of[i].empty()) std::memcpy(o, params_of[i].data(), params_of[i].size());
            o += params_of[i].size();
        }
        *o = 'm';
        style.colours[CHANGE_FG - 1].set_colours(fg, {});
        style.colours[CHANGE_BG - 1].set_colours(bg, {});
        style.colours[(CHANGE_FG | CHANGE_BG) - 1].set_colours(fg, bg);
    } else {
        style.bytes = caps_.sgr0;
        for (size_t i = 0; i < count; ++i) style.bytes += parts[i];
    }
    if (!style.whole.set(style.bytes)) style.whole.size = 0;
    return style;
}

void Display::set_style(int attr) {
    if (!style_made(attr)) make_style_of(attr);
    frame_.commit(put_style(frame_.reserve(style_room_), style_now_, attr));
    style_now_ = attr;
}

char* Display::put_whole_style(char* o, const Style& s) {
    // A reset that is not plain SGR may have changed the character set.
    if (!s.plain) line_set_now_ = -1;
    if (s.whole.size > 0) {
        std::memcpy(o, s.whole.bytes, sizeof s.whole.bytes);
        return o + s.whole.size;
    }
    std::memcpy(o, s.bytes.data(), s.bytes.size());
    return o + s.bytes.size();
}

void Display::build_styles(const LookSetting& setting) {
    // Whether the reset is plain SGR, apart from the character set choice it
    // may carry (which the frame keeps track of itself).
    std::string reset = caps_.sgr0;
    for (const std::string& set : {caps_.rmacs, std::string("\033(B")})
        if (!set.empty())
            if (size_t at = reset.find(set); at != std::string::npos) reset.erase(at, set.size());
    plain_reset_ = reset == "\033[m" || reset == "\033[0m";
    styles_for_ = setting;
    styles_palette_ = terminal_palette_changes_;
    styles_terminal_palette_ = terminal_palette_;
    styles_valid_ = true;
    codes_.clear();
    change_key_.fill(0);
    fg_keys_.clear();
    bg_keys_.clear();
    // A change writes (and overwrites) a whole block, or a style's bytes.
    style_room_ = sizeof(Style::whole.bytes);
    // The style the terminal is in stays the one to change from.
    if (style_now_ >= 0) make_style_of(style_now_);
}

void Display::note_restyled() {
    restyle_pending_ = false;
    for (size_t a = 0; a < 256; ++a) {
        restyled_[a] = change_key_[a] != 0 &&
                       !looks_alike(look_of(static_cast<uint8_t>(a), styles_for_, styles_terminal_palette_),
                                    styles_terminal_palette_,
                                    look_of(static_cast<uint8_t>(a), styles_for_, terminal_palette_),
                                    terminal_palette_);
        restyle_pending_ = restyle_pending_ || restyled_[a];
    }
}

void Display::make_style_of(int attr) {
    const auto a = static_cast<size_t>(attr);
    if (!style_built_[a]) {
        new (styles_[a]) Style();
        style_built_[a] = true;
    }
    Style& s = style(a);
    s = make_style(look_of(static_cast<uint8_t>(attr), styles_for_, terminal_palette_), codes_);
    auto index_of = [](std::vector<int>& keys, int key) {
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at != keys.end()) return static_cast<uint32_t>(at - keys.begin());
        keys.push_back(key);
        return static_cast<uint32_t>(keys.size() - 1);
    };
    const uint32_t fg = index_of(fg_keys_, s.fg_key), bg = index_of(bg_keys_, s.bg_key);
    const auto kind =
        static_cast<uint32_t>(s.flags | (s.fg_key < 0) << 4 | (s.bg_key < 0) << 5);
    change_key_[a] = 1u << 31 | (s.plain ? kind << 16 | fg << 8 | bg : 1u << 30 | static_cast<uint32_t>(attr) << 16);
    blank_[a] = s.blank;
    style_room_ = std::max(style_room_, s.bytes.size());
}

// ---------------------------------------------------------------- sizes and the view

void Display::invalidate() {
    shown_valid_ = false;
    layout_ = {};
}

void Display::resize() {
    if (!active()) return;
    winsize ws{};
    if (ioctl(tty_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        term_rows_ = ws.ws_row;
        term_cols_ = ws.ws_col;
    } else {
        // A terminal that does not tell its size has the size terminfo gives.
        const int rows = terminfo::number("lines"), cols = terminfo::number("cols");
        term_rows_ = rows > 0 ? rows : 24;
        term_cols_ = cols > 0 ? cols : 80;
    }
    invalidate();
    // After a stop the terminal has its own cursor style back, and its cursor
    // shown (the screen library's stop shows it).
    cursor_shape_sent_ = -1;
    cursor_visible_now_ = -1;
}

void Display::set_overlay(std::vector<OverlayCell> cells) {
    overlay_ = std::move(cells);
    overlay_changed_ = true;
}

void Display::screen_cell(int term_row, int term_col, int& row, int& col) const {
    const View& v = layout_.view;
    int rows = layout_.rows > 0 ? layout_.rows : 25, cols = layout_.cols > 0 ? layout_.cols : 80;
    const int width = cols <= 40 ? 2 : 1;
    const int shown_rows = v.rows > 0 ? v.rows : rows, shown_cols = v.cols > 0 ? v.cols : cols;
    int r = term_row - v.term_row, c = (term_col - v.term_col) / width;
    if (term_col < v.term_col) c = 0;
    r = r < 0 ? 0 : r >= shown_rows ? shown_rows - 1 : r;
    c = c < 0 ? 0 : c >= shown_cols ? shown_cols - 1 : c;
    row = v.top + r;
    col = v.left + c;
    if (row >= rows) row = rows - 1;
    if (col >= cols) col = cols - 1;
    if (row < 0) row = 0;
    if (col < 0) col = 0;
}

bool Display::shows(int term_row, int term_col) const {
    if (!layout_.fits) return false;
    const View& v = layout_.view;
    const int width = layout_.cols <= 40 ? 2 : 1;
    return term_row >= v.term_row && term_row < v.term_row + v.rows && term_col >= v.term_col &&
           term_col < v.term_col + v.cols * width;
}

// ---------------------------------------------------------------- a frame

void Display::reset_frame_state() {
    style_now_ = -1;
    line_set_now_ = -1;
    cur_row_ = cur_col_ = -1;
}

void Display::move_to(int term_row, int term_col) {
    if (term_row == cur_row_ && term_col == cur_col_) return;
    if (caps_.ansi_cup) {
        frame_.commit(put_move(frame_.reserve(MOVE_ROOM), term_row, term_col));
        return;
    }
    frame_ += unpadded(terminfo::with_parameters(caps_.cup, term_row, term_col));
    cur_row_ = term_row;
    cur_col_ = term_col;
}

char* Display::put_move(char* o, int term_row, int term_col) {
    if (term_row == cur_row_ && term_col == cur_col_) return o;
    *o++ = '\033';
    *o++ = '[';
    if (term_row == cur_row_ && term_col > cur_col_) {
        // Forward on the same row: shorter than a move to row and column.
        if (term_col - cur_col_ > 1) o = FrameBytes::put_number(o, term_col - cur_col_);
        *o++ = 'C';
    } else {
        o = FrameBytes::put_number(o, term_row + 1);
        if (term_col > 0) {
            *o++ = ';';
            o = FrameBytes::put_number(o, term_col + 1);
        }
        *o++ = 'H';
    }
    cur_row_ = term_row;
    cur_col_ = term_col;
    return o;
}

void Display::set_line_set(bool on) {
    if (line_set_now_ == static_cast<int>(on)) return;
    frame_ += on ? caps_.smacs : caps_.rmacs;
    line_set_now_ = on;
}

void Display::put_cell(uint16_t cell, int term_row, int term_col) {
    const auto attr = static_cast<uint8_t>(cell >> 8);
    if (!style_made(attr)) make_style_of(attr);
    const Style& s = style(attr);
    const Glyph& g = glyphs_[s.blank ? ' ' : cell & 0xFF];
    const int width = layout_.cols <= 40 ? 2 : 1;
    // A terminal that scrolls after its last cell leaves that cell alone.
    if (caps_.last_cell_scrolls && term_row == term_rows_ - 1 && term_col + width >= term_cols_)
        return;
    if (style_now_ != attr) set_style(attr);
    if (!utf8_) set_line_set(g.line_set);
    frame_.append_short(g.bytes, g.size);
    if (width == 2) {
        // 40 columns: every cell two terminal columns wide, lines carried on.
        if (reaches_right_edge(static_cast<uint8_t>(cell & 0xFF)) && !s.blank) {
            frame_.append(g.bytes, g.size);
        } else {
            if (line_set_now_ == 1) set_line_set(false);
            frame_ += ' ';
        }
    }
    cur_col_ = term_col + width;
    // At the right edge the terminal's cursor waits to wrap: its place is
    // not to be relied on.
    if (cur_col_ >= term_cols_) cur_row_ = cur_col_ = -1;
}

namespace {

// A cell as video memory holds it: character low, attribute high.
uint16_t cell_of(const uint8_t* cells, int c) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint16_t cell;  // one load
    std::memcpy(&cell, cells + 2 * c, 2);
    return cell;
#else
    return static_cast<uint16_t>(cells[2 * c] | cells[2 * c + 1] << 8);
#endif
}

// Whether "repeat the last character" is shorter than sending it `more`
// times, for a one-byte glyph.
bool repeat_pays(int more) { return more > 4 + (more >= 10) + (more >= 100); }

}  // namespace

void Display::put_run(const uint8_t* cells, int c, int end, int term_row) {
    const View& v = layout_.view;
    const int width = layout_.cols <= 40 ? 2 : 1;
    for (int i = c; i < end;) {
        const uint16_t here = cell_of(cells, i);
        put_cell(here, term_row, v.term_col + i * width);
        int next = i + 1;
        if (caps_.repeat && width == 1) {
            // A run of one cell: the glyph once, then "repeat it" when
            // that is shorter. Only ASCII: terminals that take the
            // xterm's terminfo while repeating nothing else (tmux) are
            // common.
            while (next < end && cell_of(cells, next) == here) ++next;
            const int more = next - i - 1;
            const Glyph& g = glyphs_[blank_[here >> 8] ? ' ' : here & 0xFF];
            const bool ascii = g.size == 1 && static_cast<unsigned char>(g.bytes[0]) < 0x80;
            if (ascii && repeat_pays(more) && cur_row_ >= 0) {
                frame_.append("\033[", 2);
                frame_.number(more);
                frame_ += 'b';
                cur_col_ += more;
                if (cur_col_ >= term_cols_) cur_row_ = cur_col_ = -1;
            } else {
                for (int k = i + 1; k < next; ++k) put_cell(here, term_row, v.term_col + k);
            }
        }
        i = next;
        if (cur_row_ < 0 && i < end) move_to(term_row, v.term_col + i * width);
    }
}

char* Display::put_plain_run(char* o, const uint8_t* cells, int& c, int end) {
    // Locals: the stores through `o` could otherwise be taken to change them.
    const bool repeat = caps_.repeat;
    const Glyph* glyphs = glyphs_.data();
    const bool* blank = blank_.data();
    int style = style_now_;
    const uint8_t* const stop = cells + 2 * end;
    const uint8_t* at = cells + 2 * c;
    while (at < stop) {
        const uint16_t here = cell_of(at, 0);
        const int attr = here >> 8;
        if (style != attr) {
            char* after = put_style(o, style, attr);
            if (after == nullptr) [[unlikely]]
                break;
            o = after;
            style = attr;
        }
        const Glyph& g = glyphs[blank[attr] ? ' ' : here & 0xFF];
        std::memcpy(o, g.bytes, sizeof g.bytes);
        o += g.size;
        at += 2;
        if (!repeat || at == stop || cell_of(at, 0) != here) continue;
        // The same cell again: "repeat the last character" where that is
        // shorter (ASCII only), else the glyph again.
        const uint8_t* next = at + 2;
        const uint64_t four = here * 0x0001000100010001ull;
        for (uint64_t cells4; next + 8 <= stop; next += 8) {
            std::memcpy(&cells4, next, 8);
            if (cells4 != four) break;
        }
        while (next < stop && cell_of(next, 0) == here) next += 2;
        const int more = static_cast<int>(next - at) / 2;
        const bool ascii = g.size == 1 && static_cast<unsigned char>(g.bytes[0]) < 0x80;
        if (ascii && repeat_pays(more)) {
            *o++ = '\033';
            *o++ = '[';
            o = FrameBytes::put_number(o, more);
            *o++ = 'b';
        } else {
            for (int k = 0; k < more; ++k) {
                std::memcpy(o, g.bytes, sizeof g.bytes);
                o += g.size;
            }
        }
        at = next;
    }
    style_now_ = style;
    c = static_cast<int>(at - cells) / 2;
    return o;
}

void Display::draw_row(int r, const uint8_t* cells, uint8_t* shown, bool all) {
    const View& v = layout_.view;
    const int width = layout_.cols <= 40 ? 2 : 1;
    const int term_row = v.term_row + r;
    const int n = v.cols;
    const uint64_t* mask = nullptr;
    if (!all) {
        changed_.resize(static_cast<size_t>(n + 63) / 64);
        row_changes::changed_cells(cells, shown, n, changed_.data());
        // And the cells whose style now goes out in another form.
        if (restyle_pending_)
            for (int i = 0; i < n; ++i)
                if (restyled_[cells[2 * i + 1]]) changed_[static_cast<size_t>(i) / 64] |= uint64_t{1} << (i % 64);
        mask = changed_.data();
    }
    int c = all ? 0 : row_changes::next_with<true>(mask, 0, n);
    while (c < n) {
        int end = n, next = n;
        if (!all) row_changes::run_from(mask, n, GAP, c, end, next);
        // The usual run (UTF-8, one terminal column a cell, clear of a last
        // cell that would scroll the terminal) goes out without the checks
        // put_cell makes for each cell; the bytes are the same.
        const bool plain_run = width == 1 && utf8_ &&
                               !(caps_.last_cell_scrolls && term_row == term_rows_ - 1 &&
                                 v.term_col + end >= term_cols_);
        if (plain_run) {
            const size_t room = MOVE_ROOM + static_cast<size_t>(end - c) * (style_room_ + 8);
            char* o;
            if (caps_.ansi_cup) {
                o = put_move(frame_.reserve(room), term_row, v.term_col + c);
            } else {
                move_to(term_row, v.term_col + c);
                o = frame_.reserve(room);
            }
            for (int at = c;;) {
                o = put_plain_run(o, cells, at, end);
                if (at == end) break;
                // A style first used here is made, and the room for the rest
                // of the run is reckoned again with it.
                frame_.commit(o);
                make_style_of(cells[2 * at + 1]);
                o = frame_.reserve(static_cast<size_t>(end - at) * (style_room_ + 8));
            }
            frame_.commit(o);
            cur_col_ = v.term_col + end;
            if (cur_col_ >= term_cols_) cur_row_ = cur_col_ = -1;
        } else {
            move_to(term_row, v.term_col + c * width);
            put_run(cells, c, end, term_row);
        }
        c = next;
    }
    // The cells outside the runs are the same already.
    std::memcpy(shown, cells, static_cast<size_t>(2 * n));
}

void Display::draw() {
    if (!active()) return;
    frame_.clear();
    const pc::DisplayState d = pc::display_state();
    FrameInfo info;
    const Layout l = layout_of(d, info);
    const LookSetting setting{colour_mode_, l.kind, l.blink};
    if (!styles_valid_ || !(setting == styles_for_) || terminal_palette_changes_ != styles_palette_) {
        // What the terminal has said of its colours changes how a colour is
        // sent from now on; only the cells whose colour it changes (an
        // approximation that the terminal turns out to show exactly) are sent
        // again.
        const bool palette_only = styles_valid_ && setting == styles_for_;
        if (palette_only) note_restyled();
        build_styles(setting);
        if (!palette_only) shown_valid_ = false;
    }
    if (!(l == layout_)) {
        layout_ = l;
        shown_valid_ = false;
        // The margins and whatever the notice left are cleared in the
        // terminal's own colours.
        frame_ += caps_.sgr0;
        frame_ += caps_.clear;
        reset_frame_state();
        if (!l.fits) draw_notice(l);
    }
    if (l.fits) {
        draw_rows(d, l);
        draw_cursor(d, l, info);
    } else {
        place_cursor(0, 0, false, 0, 0, 0);
    }
    last_frame_bytes_ = frame_.size();
    if (!frame_.empty()) write_all(tty_fd_, frame_.data(), frame_.size());
}

Display::Layout Display::layout_of(const pc::DisplayState& d, FrameInfo& info) const {
    Layout l;
    l.rows = d.text ? d.rows : 0;
    l.cols = d.cols;
    l.term_rows = term_rows_;
    l.term_cols = term_cols_;
    l.blink = d.blink;
    l.kind = screen_kind(d.mode, pc::powered() && pc::config().adapter == pc::Adapter::MDA);
    const int width = l.cols <= 40 ? 2 : 1;

    info.screen_rows = l.rows;
    info.screen_cols = l.cols;
    info.term_rows = term_rows_;
    info.term_cols = term_cols_;
    info.cell_width = width;
    const bool cursor_on_page = d.cursor_row >= 0 && d.cursor_row < d.rows && d.cursor_col >= 0 &&
                                d.cursor_col < d.cols;
    if (d.text && d.cursor_visible && cursor_on_page) {
        info.cursor_row = d.cursor_row;
        info.cursor_col = d.cursor_col;
    }
    View v = chooser_ ? chooser_(info) : View{};
    v.top = v.top < 0 ? 0 : v.top;
    v.left = v.left < 0 ? 0 : v.left;
    if (v.rows <= 0 || v.top + v.rows > l.rows) v.rows = l.rows - v.top;
    if (v.cols <= 0 || v.left + v.cols > l.cols) v.cols = l.cols - v.left;
    l.view = v;
    l.fits = l.rows > 0 && v.rows > 0 && v.cols > 0 && v.term_row >= 0 && v.term_col >= 0 &&
             v.term_row + v.rows <= term_rows_ && v.term_col + v.cols * width <= term_cols_;
    return l;
}

const uint8_t* Display::row_cells(const pc::DisplayState& d, const Layout& l, int r,
                                  const uint8_t* memory, uint32_t size) {
    const View& v = l.view;
    const size_t row_bytes = static_cast<size_t>(v.cols) * 2;
    const uint32_t at = d.start + static_cast<uint32_t>(((v.top + r) * l.cols + v.left) * 2);
    const uint8_t* cells = memory + at;
    bool copied = false;
    if (v.cells != nullptr) {
        // Cells of the chooser's own, as video memory holds them.
        for (int c = 0; c < v.cols; ++c) {
            const uint16_t cell = v.cells[static_cast<size_t>(r * v.cols + c)];
            row_scratch_[2 * static_cast<size_t>(c)] = static_cast<uint8_t>(cell);
            row_scratch_[2 * static_cast<size_t>(c) + 1] = static_cast<uint8_t>(cell >> 8);
        }
        cells = row_scratch_.data();
        copied = true;
    } else if (memory == nullptr || at + row_bytes > size) {
        // Past the end of video memory the adapter shows nothing.
        std::memset(row_scratch_.data(), 0, row_bytes);
        if (memory != nullptr && at < size) std::memcpy(row_scratch_.data(), memory + at, size - at);
        cells = row_scratch_.data();
        copied = true;
    }
    for (const OverlayCell& o : overlay_) {
        if (o.row != r || o.col < 0 || o.col >= v.cols) continue;
        if (!copied) {
            std::memcpy(row_scratch_.data(), cells, row_bytes);
            cells = row_scratch_.data();
            copied = true;
        }
        row_scratch_[2 * static_cast<size_t>(o.col)] = static_cast<uint8_t>(o.cell);
        row_scratch_[2 * static_cast<size_t>(o.col) + 1] = static_cast<uint8_t>(o.cell >> 8);
    }
    return cells;
}

void Display::draw_rows(const pc::DisplayState& d, const Layout& l) {
    const View& v = l.view;
    const size_t row_bytes = static_cast<size_t>(v.cols) * 2;
    if (!shown_valid_) {
        shown_.assign(row_bytes * static_cast<size_t>(v.rows), 0);
        overlay_changed_ = true;
    }
    const bool all = !shown_valid_;
    row_scratch_.resize(row_bytes);
    const uint8_t* memory = pc::video_memory();
    const uint32_t size = pc::video_size();
    // Most views are video memory as it stands, every row of them.
    const uint32_t first = d.start + static_cast<uint32_t>((v.top * l.cols + v.left) * 2);
    const auto stride = static_cast<uint32_t>(l.cols * 2);
    const bool as_it_stands =
        v.cells == nullptr && overlay_.empty() && memory != nullptr &&
        first + stride * static_cast<uint32_t>(v.rows - 1) + row_bytes <= size;
    for (int r = 0; r < v.rows; ++r) {
        const uint32_t at = first + stride * static_cast<uint32_t>(r);
        const uint8_t* cells = as_it_stands ? memory + at : row_cells(d, l, r, memory, size);
        uint8_t* shown = shown_.data() + row_bytes * static_cast<size_t>(r);
        if (!all && !restyle_pending_ && std::memcmp(cells, shown, row_bytes) == 0) continue;
        draw_row(r, cells, shown, all);
    }
    restyle_pending_ = false;
    overlay_changed_ = false;
    shown_valid_ = true;
}

void Display::draw_cursor(const pc::DisplayState& d, const Layout& l, const FrameInfo& info) {
    const View& v = l.view;
    const int width = l.cols <= 40 ? 2 : 1;
    const int row = d.cursor_row - v.top, col = d.cursor_col - v.left;
    const bool visible = info.cursor_row >= 0 && v.cells == nullptr && row >= 0 && row < v.rows &&
                         col >= 0 && col < v.cols;
    uint16_t shape = pc::powered() ? pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE)) : 0;
    int height = pc::powered() ? pc::peekw(pc::bda::at(pc::bda::CHAR_HEIGHT)) : 16;
    if (l.kind == ScreenKind::MDA)
        height = 14;
    else if (pc::powered() && pc::config().adapter == pc::Adapter::CGA)
        height = 8;
    place_cursor(v.term_row + row, v.term_col + col * width, visible,
                 static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape), height);
}

void Display::place_cursor(int row, int col, bool visible, uint8_t shape_start,
                           uint8_t shape_end, int height) {
    if (!visible) {
        if (cursor_visible_now_ != 0) frame_ += caps_.civis;
        cursor_visible_now_ = 0;
        // A terminal that cannot hide its cursor gets it out of the way.
        if (caps_.civis.empty()) move_to(term_rows_ - 1, term_cols_ - 1);
        return;
    }
    const int style = cursor_style(static_cast<uint16_t>(shape_start << 8 | shape_end), height);
    move_to(row, col);
    // The terminal's own cursor forgets where it is after drawing; tell it.
    const int want = style == 1 ? 2 : 1;
    if (cursor_visible_now_ != want) {
        frame_ += caps_.cnorm;
        if (want == 2) frame_ += caps_.cvvis;
        cursor_visible_now_ = want;
    }
    if (style != cursor_shape_sent_ && !caps_.cursor_style.empty()) {
        cursor_shape_sent_ = style;
        frame_ += with_parameter(caps_.cursor_style, style);
    }
}

void Display::draw_notice(const Layout& l) {
    // The longest text that fits the terminal, broken at spaces.
    std::vector<std::string> texts;
    char text[3][160];
    if (l.rows <= 0) {
        texts = {"The program shows a graphics screen, which a text terminal cannot draw.",
                 "A graphics screen: not shown.", "Graphics"};
    } else {
        const int width = l.cols <= 40 ? 2 : 1;
        const int need_rows = std::min(host::View::MIN_ROWS, l.rows);
        const int need_cols = std::min(host::View::MIN_COLS, l.cols) * width;
        std::snprintf(text[0], sizeof text[0],
                      "This screen needs a terminal of at least %d x %d (%d x %d shows all of it). "
                      "This one is %d x %d: please make it larger.",
                      need_cols, need_rows, l.cols * width, l.rows, l.term_cols, l.term_rows);
        std::snprintf(text[1], sizeof text[1], "Needs a terminal of %d x %d or more.", need_cols,
                      need_rows);
        std::snprintf(text[2], sizeof text[2], "Needs %d x %d", need_cols, need_rows);
        texts = {text[0], text[1], text[2], "Too small"};
    }
    const std::vector<std::string> lines = fit_notice(texts, l.term_rows, l.term_cols);
    if (!utf8_) set_line_set(false);
    const int top = (l.term_rows - static_cast<int>(lines.size())) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int len = static_cast<int>(lines[i].size());
        move_to(top + static_cast<int>(i), (l.term_cols - len) / 2);
        frame_ += lines[i];
        cur_row_ = cur_col_ = -1;
    }
}

}  // namespace vyx::host
