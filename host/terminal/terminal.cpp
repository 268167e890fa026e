#include "host/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/real_clock.h"
#include "host/screen.h"
#include "host/settings.h"
#include "host/signals.h"
#include "host/streams.h"
#include "host/terminal/terminfo.h"
#include "pc/devices.h"
#include "pc/video_bios.h"

namespace vyx::host {

namespace {

constexpr char MOUSE_ON[] = "\033[?1000h\033[?1003h\033[?1006h";

termios shell_mode{};

}  // namespace

uint64_t Terminal::esc_delay_ns(const char* setting) {
    if (setting == nullptr || *setting == 0 || std::strlen(setting) > 5)
        return KeyDecoder::ESC_TIMEOUT_NS;
    uint64_t ms = 0;
    for (const char* c = setting; *c; ++c) {
        if (*c < '0' || *c > '9') return KeyDecoder::ESC_TIMEOUT_NS;
        ms = ms * 10 + static_cast<uint64_t>(*c - '0');
    }
    return ms <= 10'000 ? ms * 1'000'000 : KeyDecoder::ESC_TIMEOUT_NS;
}

bool Terminal::offers_modify_other_keys(const std::string& type, bool in_tmux) {
    return type.compare(0, 5, "xterm") == 0 || type.compare(0, 4, "tmux") == 0 ||
           (in_tmux && type.compare(0, 6, "screen") == 0);
}

// A standard descriptor the program was started without (`prog >&-`) is
// given /dev/null: otherwise the next file opened (the terminal itself)
// would take its number, and output meant for it, or the host's own
// redirection of descriptor 1, would land on the terminal's descriptor.
static void fill_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            ::close(null);
        }
    }
}

std::unique_ptr<Terminal> Terminal::open() {
    fill_standard_descriptors();
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Never one of the standard three, whatever they are.
    if (fd <= 2) {
        int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (high < 0) return nullptr;
        fd = high;
    }
    const char* type = settings::environment("TERM");
    if (type == nullptr || *type == 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<Terminal> terminal(new Terminal(fd));
    // Whether the terminal can be driven is found by starting to drive it,
    // which reads its terminfo entry once; one that cannot is left as it was.
    if (!terminal->take()) return nullptr;
    return terminal;
}

Terminal::Terminal(int tty_fd) : tty_fd_(tty_fd), clock_origin_(monotonic_ns()) {}

Terminal::~Terminal() {
    if (running_ || taken_) stop();
    ::close(tty_fd_);
}

uint64_t Terminal::now_ns() { return monotonic_ns() - clock_origin_; }

// ---------------------------------------------------------------- start and stop

void Terminal::powered_on() {
    if (!running_) start();
    attach_streams();
    if (!running_) return;
    if (pc::mouse_installed()) write_fully(tty_fd_, MOUSE_ON, sizeof MOUSE_ON - 1);
    terminal_signals::set_mouse_reporting(reporting_on());
}

std::string Terminal::reporting_on() const {
    return (pc::mouse_installed() ? std::string(MOUSE_ON) : std::string()) + keyboard_on_;
}

bool Terminal::take() {
    tcgetattr(tty_fd_, &shell_mode);
    // The handlers go in first: a signal that comes while the display sets
    // the terminal up gives it back too.
    terminal_signals::install(tty_fd_, shell_mode,
                              "\033[?1003l\033[?1002l\033[?1000l\033[?1006l\033[0m",
                              terminal_signals::Watch::LATER);
    if (!display_.start(tty_fd_)) {
        terminal_signals::uninstall();
        tcsetattr(tty_fd_, TCSANOW, &shell_mode);
        return false;
    }
    taken_ = true;
    const char* term = settings::environment("TERM");
    const std::string type = term != nullptr ? term : "";
    KeyDecoder::Options options;
    options.erase = shell_mode.c_cc[VERASE] ? shell_mode.c_cc[VERASE] : 0x7F;
    options.utf8 = display_.utf8();
    options.to_cp437 = [](char32_t c) { return pc::unicode_to_cp437(c); };
    options.esc_timeout_ns = esc_delay_ns(settings::value(settings::ESCDELAY));
    options.terminal_keys = terminfo::key_sequences(type);
    decoder_ = KeyDecoder(options);
    events_.clear();
    // Asked now, while the PC is powered on, the answers of a terminal that
    // answers are in before the first frame, which is then drawn in the
    // colours it has told (they are read just before it).
    ask_palette();
    ask_keyboard_protocol(type);
    write_fully(tty_fd_, questions_.data(), questions_.size());
    questions_.clear();
    return true;
}

void Terminal::start() {
    // Taken when the host was chosen; again after a stop.
    if (!taken_ && !take()) return;
    display_.set_view_chooser([this](const Display::FrameInfo& f) { return choose_view(f); });
    shown_marks_.clear();
    running_ = true;
    // A crash now also gives back the display's modes, and a stop gives
    // the terminal up and takes it again as the start and the end do.
    terminal_signals::set_restore(keyboard_off_ + display_.restore_bytes());
    terminal_signals::take_stops(display_.leave_bytes(), display_.enter_bytes());
    // A typed Ctrl-C becomes SIGINT, seen even while the program does not
    // poll (twice, it ends a program that no longer listens).
    terminal_signals::keep_interrupt_character();
    view_ = View{};
    key_queue_.clear();
    mouse_queue_.clear();
    buttons_down_ = 0;
    exiting_ = false;
    running_ = true;
    last_generation_ = 0;
    shown_ = false;
    // The first frame comes when the program first waits, or one frame
    // period from now if it is still busy: a program sets up its screen
    // first, and a frame of that half-drawn screen would only hold up the
    // one that shows it.
    next_frame_ = now_ns() + FRAME_NS;
}

void Terminal::ask_keyboard_protocol(const std::string& type) {
    keyboard_on_.clear();
    keyboard_off_.clear();
    protocol_offered_ = false;
    modify_other_keys_ = offers_modify_other_keys(type, settings::environment("TMUX") != nullptr);
    // The protocol's flags asked first, the terminal's attributes after:
    // every terminal that answers at all answers the second, so its answer
    // settles the choice. Nothing waits for it: the answers arrive among
    // the keys, and until then keys come in the terminal's plain form,
    // which the decoder reads as well as the protocol's.
    static constexpr char ASK[] = "\033[?u\033[c";
    questions_ += ASK;
    protocol_ = Protocol::ASKED;
    protocol_asked_at_ = now_ns();
}

void Terminal::ask_palette() {
    palette_asked_ = display_.uses_terminal_palette();
    palette_ = {};
    display_.set_terminal_palette(palette_);
    decoder_.expect_colour_answers(palette_asked_);
    if (!palette_asked_) return;
    std::string ask;
    for (int k = 0; k < 16; ++k) ask += "\033]4;" + std::to_string(k) + ";?\007";
    questions_ += ask;
}

void Terminal::take_reply(const TermEvent& reply) {
    if (protocol_ != Protocol::ASKED) return;  // a late or repeated answer
    const char final_byte = static_cast<char>(reply.bios);
    if (final_byte == ']') {
        if (palette_asked_ && reply.row >= 0 && reply.row < 16 && reply.col >= 0) {
            palette_.colours[static_cast<size_t>(reply.row)] = {
                static_cast<uint8_t>(reply.col >> 16), static_cast<uint8_t>(reply.col >> 8),
                static_cast<uint8_t>(reply.col)};
            palette_.known = static_cast<uint16_t>(palette_.known | 1u << reply.row);
        }
        return;
    }
    if (final_byte == 'u') {
        protocol_offered_ = true;
        return;
    }
    if (final_byte != 'c') return;
    protocol_ = Protocol::SETTLED;
    // Every colour the terminal tells has come before this answer: the
    // screen is drawn again with the short codes where they show the
    // adapter's colour exactly (and not at all where no colour on the
    // screen is one of them). (A colour answer that comes later still, as
    // from a multiplexer that passes the question on, is read and dropped:
    // the decoder goes on reading them, so none becomes typed keys.)
    if (palette_asked_ && palette_.known != 0) {
        display_.set_terminal_palette(palette_);
        if (shown_) present();
    }
    palette_asked_ = false;
    if (protocol_offered_) {
        // Keys are told apart ("disambiguate"): Esc, Alt and Ctrl chords
        // come as sequences of their own.
        keyboard_on_ = "\033[>1u";
        keyboard_off_ = "\033[<u";
    } else if (modify_other_keys_) {
        keyboard_on_ = "\033[>4;1m";
        keyboard_off_ = "\033[>4m";
    }
    if (keyboard_on_.empty()) return;
    // Off again on every way out, and on again after a stop.
    terminal_signals::set_restore(keyboard_off_ + display_.restore_bytes());
    terminal_signals::set_mouse_reporting(reporting_on());
    write_fully(tty_fd_, keyboard_on_.data(), keyboard_on_.size());
}

void Terminal::settle_before_leaving() {
    // An answer still on its way would land in the shell as typed text. A
    // terminal that answers does so within moments of the question, so the
    // wait ends at most PROTOCOL_WAIT_NS after it was asked; a program that
    // has run longer than that has a terminal that does not answer, and
    // waits for nothing. What is typed meanwhile is not for the shell either.
    while (protocol_ == Protocol::ASKED) {
        const uint64_t now = now_ns(), until = protocol_asked_at_ + PROTOCOL_WAIT_NS;
        if (now >= until) break;
        read_input(until - now);
        for (const TermEvent& e : events_)
            if (e.kind == TermEvent::Kind::REPLY && e.bios == 'c') protocol_ = Protocol::SETTLED;
        events_.clear();
    }
    protocol_ = Protocol::NONE;
}

void Terminal::stop() {
    settle_before_leaving();
    running_ = false;
    taken_ = false;
    write_fully(tty_fd_, keyboard_off_.data(), keyboard_off_.size());
    display_.stop();
    tcsetattr(tty_fd_, TCSANOW, &shell_mode);
    terminal_signals::uninstall();
    release_raw_stdout();
}

void Terminal::attach_streams() {
    // A read that waits for a pipe still takes the terminal's keys and signals.
    stdin_from_fd0_if_redirected([this] {
        if (!running_) return;
        handle_signals();
        frame_check(now_ns());
    });
    // Standard output that is the terminal shows on the emulated screen, as
    // under DOS: the library's and the program's own C stdio and std::cout
    // at once, a raw write to descriptor 1 at the next idle point. A file or
    // a pipe receives exactly what the program wrote, as it wrote it.
    // (The rule is every host's: host/streams.h.)
    if (!stdout_is_console_here()) {
        stdout_to_fd1();
        return;
    }
    pc::stdout_to_console();
    if (!running_) return;
    pc::capture_program_stdout(true);
    if (isatty(1)) hold_raw_stdout();
}

void Terminal::shutdown() {
    drain_raw_stdout();
    if (running_ && pc::video_generation() != last_generation_) present();
    if (!running_) {
        if (taken_) stop();
        return;
    }
    stop();
    // What the program wrote to the console and still shows stays in the shell.
    if (isatty(1)) {
        const std::string& text = pc::console_since_clear();
        write_fully(1, text.data(), text.size());
    }
}

void Terminal::exit(int status) {
    if (running_ || taken_) stop();
    std::exit(status);
}

// ---------------------------------------------------------------- frames and polls

void Terminal::present() {
    if (!running_) return;
    last_generation_ = pc::video_generation();
    display_.draw();
    shown_ = true;
    // The hang-up watch once the first frame is out (or at the first wait).
    terminal_signals::start_watch();
}

void Terminal::on_poll() {
    if (!running_) return;
    if (terminal_signals::anything_pending()) handle_signals();
    uint64_t now = now_ns();
    if (now >= next_frame_) frame_check(now);
}

void Terminal::frame_check(uint64_t now) {
    next_frame_ = now + FRAME_NS;
    drain_raw_stdout();
    if (read_input(0)) handle_signals();
    decoder_.expire(now, events_);
    deliver(events_);
    deliver_keys();
    deliver_mouse();
    if (pc::video_generation() != last_generation_) present();
}

void Terminal::handle_signals() {
    if (terminal_signals::take_resize()) {
        display_.resize();
        // The last line and the scrolling region are the new size's.
        terminal_signals::take_stops(display_.leave_bytes(), display_.enter_bytes());
        present();
    }
    int sig = terminal_signals::take_exit_signal();
    if (sig != 0 && !exiting_) {
        exiting_ = true;
        pc::stop_program(sig);
    }
}

void Terminal::idle(uint64_t deadline_ns, unsigned waiting) {
    if (!running_) {
        // The terminal could not be driven: time still passes, but no input
        // can ever come.
        if (deadline_ns == pc::NEVER) pc::program_exit(1);
        uint64_t now = now_ns();
        if (deadline_ns > now) {
            timespec pause{static_cast<time_t>((deadline_ns - now) / pc::NS_PER_SECOND),
                           static_cast<long>((deadline_ns - now) % pc::NS_PER_SECOND)};
            nanosleep(&pause, nullptr);
        }
        return;
    }
    handle_signals();
    // Output written straight to descriptor 1 is the program at work, not
    // waiting: it shows, and the program goes on.
    if (drain_raw_stdout()) {
        present();
        return;
    }
    if (waiting & pc::POLL_MOUSE) mouse_looked_at_ = true;
    if (deliver_keys() || deliver_mouse()) return;
    // Before the first frame, the terminal's colours already told are read,
    // so that it is drawn in them at once rather than drawn and drawn again.
    if (!shown_ && palette_asked_ && protocol_ == Protocol::ASKED && read_input(0)) {
        handle_signals();
        if (deliver(events_) || deliver_keys() || deliver_mouse()) return;
    }
    if (pc::video_generation() != last_generation_) present();
    // The hang-up watch, once the frame the wait shows is out.
    terminal_signals::start_watch();
    for (;;) {
        uint64_t now = now_ns();
        // A move of the view held back is due.
        if (now >= view_.deadline()) present();
        decoder_.expire(now, events_);
        if (deliver(events_) || deliver_mouse()) return;
        if (now >= deadline_ns) return;
        uint64_t wake = std::min({deadline_ns, decoder_.deadline(), view_.deadline()});
        if (!mouse_queue_.empty()) wake = std::min(wake, press_time_ + RELEASE_HOLD_NS);
        bool woke = read_input(wake == pc::NEVER ? pc::NEVER : wake > now ? wake - now : 0);
        if (woke) handle_signals();
        if (deliver(events_) || deliver_keys()) return;
    }
}

bool Terminal::read_input(uint64_t timeout_ns) {
    pollfd p{tty_fd_, POLLIN, 0};
    timespec limit{static_cast<time_t>(timeout_ns / pc::NS_PER_SECOND),
                   static_cast<long>(timeout_ns % pc::NS_PER_SECOND)};
    int n = ppoll(&p, 1, timeout_ns == pc::NEVER ? nullptr : &limit, nullptr);
    if (n < 0) return errno == EINTR;
    if (n == 0) return false;
    if (p.revents & POLLIN) {
        char bytes[4096];
        ssize_t k = ::read(tty_fd_, bytes, sizeof bytes);
        if (k > 0) {
            decoder_.feed(std::string_view(bytes, static_cast<size_t>(k)), now_ns(), events_);
            return true;
        }
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    }
    // The terminal is gone: end as on a hang-up.
    if (!exiting_) terminal_signals::note_lost_terminal();
    return true;
}

// ---------------------------------------------------------------- the view

namespace {

bool mono_screen() { return pc::display_state().mode == 7; }

// A cell that shows nothing on a black screen: what is left where writing
// is taken away again.
bool empty_cell(uint16_t cell, bool mono) {
    return shows_nothing(cell, mono) && ((cell >> 8) & 0x70) == 0;
}

// Whether a framed window's title is on its bottom border: the bottom
// border has letters or digits between its corners and the top one none.
bool title_on_bottom(const CellArea& w) {
    if (w.empty() || w.rows() < 3 || w.cols() < 3) return false;
    auto text_on = [&](int row) {
        for (int c = w.left + 1; c < w.right; ++c) {
            const auto ch = static_cast<uint8_t>(cell_at(row + 1, c + 1));
            if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
                return true;
        }
        return false;
    };
    return text_on(w.bottom) && !text_on(w.top);
}

}  // namespace

CellArea Terminal::view_target(const Display::FrameInfo& frame) {
    CellArea cursor, window;
    if (frame.cursor_row >= 0)
        cursor = {frame.cursor_row, frame.cursor_col, frame.cursor_row, frame.cursor_col};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (pc::powered() && pc::work_area(top, left, bottom, right)) {
        window = {top - 1, left - 1, bottom - 1, right - 1};
        // A window taller than the view shows the border its title is on.
        window.bottom_first = title_on_bottom(window);
    }
    const CellArea written = written_since_last_frame(frame, window);
    const CellArea followed = view_.written();
    const CellArea t = view_.target(cursor, window, written, followed_writing_gone());
    if (!(view_.written() == followed)) {
        // Newly followed: what its cells held before.
        followed_area_ = view_.written();
        followed_before_.clear();
        const CellArea& f = followed_area_;
        for (int r = f.top; !f.empty() && r <= f.bottom; ++r)
            for (int c = f.left; c <= f.right; ++c) followed_before_.push_back(cell_at(r + 1, c + 1));
        for (const auto& [at, was] : written_before_) {
            const int r = at / frame.screen_cols, c = at % frame.screen_cols;
            if (r >= f.top && r <= f.bottom && c >= f.left && c <= f.right)
                followed_before_[static_cast<size_t>((r - f.top) * f.cols() + c - f.left)] = was;
        }
    }
    return t;
}

bool Terminal::followed_writing_gone() const {
    const CellArea& f = view_.written();
    if (f.empty() || !(f == followed_area_)) return false;
    const bool mono = mono_screen();
    bool empty = true, restored = true;
    size_t i = 0;
    for (int r = f.top; r <= f.bottom; ++r)
        for (int c = f.left; c <= f.right; ++c, ++i) {
            const uint16_t now = cell_at(r + 1, c + 1);
            empty = empty && empty_cell(now, mono);
            restored = restored && i < followed_before_.size() && followed_before_[i] == now;
        }
    return empty || restored;
}

CellArea Terminal::written_since_last_frame(const Display::FrameInfo& frame, const CellArea& window) {
    written_before_.clear();
    const auto cells = static_cast<size_t>(frame.screen_rows * frame.screen_cols);
    if (shown_cells_.size() != cells || shown_cols_ != frame.screen_cols) {
        shown_cells_.assign(cells, 0);
        shown_cols_ = frame.screen_cols;
        for (size_t i = 0; i < cells; ++i)
            shown_cells_[i] = cell_at(static_cast<int>(i) / shown_cols_ + 1,
                                      static_cast<int>(i) % shown_cols_ + 1);
        return {};
    }
    // The mouse driver's pointer changes the cell under it and the one it
    // left: those are not what the program wrote.
    int pointer = -1;
    if (pc::mouse_installed() && pc::mouse_cursor_visible() && frame.screen_cols > 0) {
        int x = 0, y = 0, buttons = 0;
        pc::mouse_position(x, y, buttons);
        const int row = y / 8, col = x / (640 / frame.screen_cols);
        if (row < frame.screen_rows && col < frame.screen_cols) pointer = row * frame.screen_cols + col;
    }
    const int left_by_pointer = pointer_cell_;
    pointer_cell_ = pointer;
    CellArea a{frame.screen_rows, frame.screen_cols, -1, -1};
    for (int r = 0; r < frame.screen_rows; ++r) {
        for (int c = 0; c < frame.screen_cols; ++c) {
            const uint16_t now = cell_at(r + 1, c + 1);
            uint16_t& was = shown_cells_[static_cast<size_t>(r * frame.screen_cols + c)];
            if (now == was) continue;
            const uint16_t before = was;
            was = now;
            const int at = r * frame.screen_cols + c;
            if (at == pointer || at == left_by_pointer) continue;
            // Only what the view does not show counts, and only beside the
            // top window: what that window shows is the window's own.
            if (r >= view_.top() && r < view_.top() + view_.rows() && c >= view_.left() &&
                c < view_.left() + view_.cols())
                continue;
            if (r >= window.top && r <= window.bottom && c >= window.left && c <= window.right)
                continue;
            written_before_.emplace_back(at, before);
            a.top = std::min(a.top, r);
            a.bottom = std::max(a.bottom, r);
            a.left = std::min(a.left, c);
            a.right = std::max(a.right, c);
        }
    }
    return a.bottom < 0 ? CellArea{} : a;
}

bool Terminal::pointer_busy() {
    if (buttons_down_ != 0) return true;
    return any_button_ && now_ns() - last_button_ns_ < View::POINTER_HOLD_NS;
}

bool Terminal::overview_possible() const {
    return running_ && !view_.whole() && !view_.too_small();
}

void Terminal::show_overview(bool on, int screen_row, int screen_col) {
    if (on && !overview_possible()) return;
    if (overview_ == on) return;
    overview_ = on;
    if (!on && screen_row >= 0) view_.look_at(screen_row, screen_col);
    present();
}

Display::View Terminal::overview_view(const Display::FrameInfo& frame) {
    const int width = frame.cell_width > 0 ? frame.cell_width : 1;
    const int term_cols = frame.term_cols / width;
    overview_layout_.resize(frame.screen_rows, frame.screen_cols, frame.term_rows, term_cols);
    overview_layout_.build([](int r, int c) { return cell_at(r + 1, c + 1); }, blink_enabled());
    Display::View v;
    v.cols = overview_layout_.cols();
    v.rows = overview_layout_.rows();
    overview_cells_ = overview_layout_.cells();
    // A line to spare below the picture says how to go back.
    const int rows = std::min(frame.term_rows, frame.screen_rows);
    if (rows > v.rows && v.cols > 0) {
        char texts[2][120];
        std::snprintf(texts[0], sizeof texts[0],
                      "The whole screen, %d x %d. Any key goes back; a click goes back to that place.",
                      frame.screen_cols, frame.screen_rows);
        std::snprintf(texts[1], sizeof texts[1], "Whole screen: any key or a click goes back");
        std::string text;
        for (const char* t : texts)
            if (static_cast<int>(std::strlen(t)) <= v.cols) {
                text = t;
                break;
            }
        overview_cells_.resize(static_cast<size_t>(rows * v.cols), 0x0720);
        const int at = (rows - 1) * v.cols + (v.cols - static_cast<int>(text.size())) / 2;
        for (size_t i = 0; i < text.size(); ++i)
            overview_cells_[static_cast<size_t>(at) + i] =
                static_cast<uint16_t>(0x7000 | static_cast<uint8_t>(text[i]));
        v.rows = rows;
    }
    v.cells = overview_cells_.data();
    return v;
}

Display::View Terminal::choose_view(const Display::FrameInfo& frame) {
    const int width = frame.cell_width > 0 ? frame.cell_width : 1;
    cell_width_ = width;
    view_.resize(frame.screen_rows, frame.screen_cols, frame.term_rows, frame.term_cols / width);
    std::vector<Display::OverlayCell> marks;
    Display::View v;
    if (view_.whole() || view_.too_small()) {
        shown_cells_.clear();
        overview_ = false;  // the whole screen fits again, or nothing does
    }
    if (view_.whole()) {
        // The whole screen at the top left (the default view).
    } else if (view_.too_small()) {
        // The whole screen asked for: more than the terminal holds, so the
        // display puts up its notice instead.
        v.rows = frame.screen_rows;
        v.cols = frame.screen_cols;
    } else if (overview_) {
        // The view keeps following meanwhile, for when the overview ends.
        view_.follow(view_target(frame), now_ns(), pointer_busy());
        v = overview_view(frame);
    } else {
        view_.follow(view_target(frame), now_ns(), pointer_busy());
        v.top = view_.top();
        v.left = view_.left();
        v.rows = view_.rows();
        v.cols = view_.cols();
        // Arrows in black on grey (reverse on a monochrome screen) on the
        // edge cells, beyond which more of the screen lies, that show nothing.
        static constexpr uint16_t MARK_ATTRIBUTE = 0x70 << 8;
        const bool mono = mono_screen();
        const std::vector<View::PlacedMark> placed = view_.marks([&](int r, int c) {
            return shows_nothing(cell_at(v.top + r + 1, v.left + c + 1), mono);
        });
        for (const View::PlacedMark& m : placed) {
            uint16_t glyph = 0;
            switch (m.mark) {
                case View::Mark::UP: glyph = 0x1E; break;
                case View::Mark::DOWN: glyph = 0x1F; break;
                case View::Mark::LEFT: glyph = 0x11; break;
                case View::Mark::RIGHT: glyph = 0x10; break;
                case View::Mark::NONE: break;
            }
            if (glyph != 0) marks.push_back({m.row, m.col, static_cast<uint16_t>(MARK_ATTRIBUTE | glyph)});
        }
    }
    if (marks != shown_marks_) {
        shown_marks_ = marks;
        display_.set_overlay(std::move(marks));
    }
    return v;
}

bool Terminal::move_view(int rows, int cols) {
    if (!running_ || view_.whole() || view_.too_small()) return false;
    view_.scroll(rows, cols);
    present();
    return true;
}

// ---------------------------------------------------------------- input to the PC

bool Terminal::deliver(std::vector<TermEvent>& events) {
    if (events.empty()) return false;
    std::vector<TermEvent> batch;
    batch.swap(events);
    for (const TermEvent& e : batch) {
        switch (e.kind) {
            case TermEvent::Kind::KEY: {
                // Any key ends the overview, and does nothing else.
                if (overview_) {
                    show_overview(false);
                    break;
                }
                // Shift with an arrow moves the view, and Shift with Home
                // shows the overview: the PC's grey arrows and Home give the
                // same with Shift as without, so no program misses them.
                const int quarter_rows = std::max(view_.rows() / 4, 1);
                const int quarter_cols = std::max(view_.cols() / 4, 1);
                if (e.mods == 1 && e.bios == 0x4700 && overview_possible()) {
                    show_overview(true);
                    break;
                }
                if (e.mods == 1) {
                    if (e.bios == 0x4800 && move_view(-quarter_rows, 0)) break;
                    if (e.bios == 0x5000 && move_view(quarter_rows, 0)) break;
                    if (e.bios == 0x4B00 && move_view(0, -quarter_cols)) break;
                    if (e.bios == 0x4D00 && move_view(0, quarter_cols)) break;
                }
                if (key_queue_.size() < KEY_QUEUE_MAX) key_queue_.push_back(e.bios);
                break;
            }
            case TermEvent::Kind::BREAK:
                // Ctrl-C ends the program as Ctrl-Break does under DOS.
                if (!exiting_) {
                    exiting_ = true;
                    pc::stop_program(SIGINT);
                }
                break;
            case TermEvent::Kind::MOUSE:
                if (e.button >= 0) {
                    last_button_ns_ = now_ns();
                    any_button_ = true;
                }
                if (overview_ || (e.button >= 0 && !e.down && (swallow_release_ & (1u << e.button)))) {
                    // On the overview a press goes back to the view of that
                    // place; the program sees neither it nor its release,
                    // nor the pointer moving over the overview.
                    if (e.button >= 0 && e.down) {
                        int row = 0, col = 0;
                        overview_layout_.to_screen(e.row, e.col / cell_width_,
                                                   row, col);
                        swallow_release_ |= 1u << e.button;
                        show_overview(false, row, col);
                    } else if (e.button >= 0 && !e.down) {
                        swallow_release_ &= ~(1u << e.button);
                    }
                    break;
                }
                if (pc::mouse_installed()) mouse_queue_.push_back(e);
                break;
            case TermEvent::Kind::WHEEL:
                // The wheel turned down with Alt or Ctrl shows the overview;
                // turned up on the overview it goes back to the view of the
                // place under the pointer.
                if (overview_) {
                    if (e.button == TermEvent::WHEEL_UP) {
                        int row = 0, col = 0;
                        overview_layout_.to_screen(e.row, e.col / cell_width_,
                                                   row, col);
                        show_overview(false, row, col);
                    }
                    break;
                }
                if ((e.mods & 6) && e.button == TermEvent::WHEEL_DOWN && overview_possible()) {
                    show_overview(true);
                    break;
                }
                // The wheel moves the view; with the whole screen shown it
                // does nothing (it is no button and no pointer move).
                switch (e.button) {
                    case TermEvent::WHEEL_UP: move_view(-WHEEL_ROWS, 0); break;
                    case TermEvent::WHEEL_DOWN: move_view(WHEEL_ROWS, 0); break;
                    case TermEvent::WHEEL_LEFT: move_view(0, -WHEEL_COLS); break;
                    default: move_view(0, WHEEL_COLS); break;
                }
                break;
            case TermEvent::Kind::REPLY:
                take_reply(e);
                break;
        }
    }
    const bool keys = deliver_keys();
    return deliver_mouse() || keys;
}

bool Terminal::deliver_keys() {
    // While a notice stands in for the screen, keys wait: nothing acts unseen.
    if (display_.notice()) return false;
    return hand_over_keys(key_queue_);
}

bool Terminal::deliver_mouse() {
    bool any = false;
    while (!mouse_queue_.empty()) {
        TermEvent e = mouse_queue_.front();
        if (release_waits(e.button >= 0 && !e.down, mouse_looked_at_, now_ns(), press_time_)) break;
        mouse_queue_.pop_front();
        int row = 0, col = 0;
        display_.screen_cell(e.row, e.col, row, col);
        pc::mouse_move_cell(row, col);
        any = true;
        if (e.button < 0) continue;
        if (e.down) {
            // A press beside the screen, or on the size notice, hits no cell:
            // taken at the nearest edge it would choose what the user never
            // pointed at. Its release then finds the button up and is dropped.
            if (!display_.shows(e.row, e.col)) continue;
            unsigned bit = 1u << e.button;
            if (buttons_down_ & bit) continue;
            buttons_down_ |= bit;
            pc::mouse_button(e.button, true);
            press_time_ = now_ns();
            mouse_looked_at_ = false;
            continue;
        }
        for (int b = 0; b < 3; ++b) {
            unsigned bit = 1u << b;
            if ((e.button == b || e.button == TermEvent::ALL_BUTTONS) && (buttons_down_ & bit)) {
                buttons_down_ &= ~bit;
                pc::mouse_button(b, false);
            }
        }
    }
    return any;
}

}  // namespace vyx::host
