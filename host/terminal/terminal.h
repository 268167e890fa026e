// The terminal host: the emulated PC in a real terminal. Its screen is drawn
// from terminfo on the controlling terminal, the terminal's keys and mouse
// become the PC's keyboard and mouse, time is the real monotonic clock, and
// while the program idles the host sleeps in poll(2) until input or the
// next event. The terminal is given back as it was on every way out.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "host/held_input.h"
#include "host/terminal/display.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/view.h"
#include "pc/machine.h"

namespace vyx::host {

class Terminal : public pc::Host {
  public:
    // The frame period: a screen that changes is flushed at most this often
    // (and at once whenever the program idles).
    static constexpr uint64_t FRAME_NS = 1'000'000'000 / 60;
    // The terminal's answer about the keyboard protocol is never waited for
    // at start. A program that ends sooner than this after asking waits out
    // the rest for an answer still on its way (which would otherwise reach
    // the shell as typed text); one that runs longer waits for nothing.
    static constexpr uint64_t PROTOCOL_WAIT_NS = 200'000'000;
    // One turn of the mouse wheel moves the view this many rows (columns
    // for a sideways turn).
    static constexpr int WHEEL_ROWS = 3, WHEEL_COLS = 8;

    // The lone-Esc delay in nanoseconds from the setting VYX_ESCDELAY
    // (milliseconds, 0 to 10000), or the decoder's default when it is unset
    // or not such a number.
    static uint64_t esc_delay_ns(const char* setting);
    // The keyboard protocol a terminal of type `type` gets when it has not
    // answered that it has the CSI u one: xterm's modifyOtherKeys where the
    // type names xterm's family or tmux (`in_tmux`: the TMUX variable is set).
    static bool offers_modify_other_keys(const std::string& type, bool in_tmux);

    // The terminal host on the controlling terminal (/dev/tty), or null when
    // there is none, its type is unknown or it cannot move its cursor.
    static std::unique_ptr<Terminal> open();
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    uint64_t now_ns() override;
    void on_poll() override;
    void look() override { on_poll(); }
    void idle(uint64_t deadline_ns, unsigned waiting) override;
    void present() override;
    [[noreturn]] void exit(int status) override;
    void shutdown() override;
    void powered_on() override;

  private:
    explicit Terminal(int tty_fd);

    // Sets the terminal up (the signal handlers, the display); false, the
    // terminal left as it was, when it cannot show a screen.
    bool take();
    // The rest of the start, once the PC is on.
    void start();
    // Gives the terminal back, from a start or a take alone.
    void stop();
    // Asks the terminal whether it has the keyboard protocol, and returns at
    // once; take_reply() turns on the best it has when the answer comes.
    // (The questions are gathered in questions_ and sent together.)
    void ask_keyboard_protocol(const std::string& type);
    // Asks the terminal for its 16 colours (OSC 4), where they would shorten
    // the frames; the answers come before the attributes' answer.
    void ask_palette();
    // An answer to the questions (its final byte: 'u' the protocol's flags,
    // 'c' the attributes, which every answering terminal sends last, ']' a
    // colour).
    void take_reply(const TermEvent& reply);
    // Before the terminal is given back: an answer still due is read, so it
    // does not reach the shell.
    void settle_before_leaving();
    // What turns the mouse reporting and the keyboard protocol on again.
    std::string reporting_on() const;
    // Moves the view by hand (wheel or Shift and an arrow) and shows it;
    // false when the whole screen is shown and there is nothing to move.
    bool move_view(int rows, int cols);
    // The view of each frame: the whole screen when the terminal has room,
    // else the part the view shows, with its edge marks, or the overview;
    // one that does not fit when the terminal is too small (the display
    // then shows its notice).
    Display::View choose_view(const Display::FrameInfo& frame);
    // The overview's cells for this frame, its line of help below it where
    // the terminal has a line to spare.
    Display::View overview_view(const Display::FrameInfo& frame);
    // Whether the overview can be shown: a view of part of the screen.
    bool overview_possible() const;
    // Shows the overview, or ends it (`screen_row` >= 0: with the view
    // moved to show that screen cell).
    void show_overview(bool on, int screen_row = -1, int screen_col = -1);
    // What the program works on: the text cursor when shown, else its top
    // window or what it wrote outside the view (see View::target).
    CellArea view_target(const Display::FrameInfo& frame);
    // The area of the cells outside the view and outside the top window
    // that changed since the last frame through it (empty the first time);
    // their earlier contents are kept in written_before_.
    CellArea written_since_last_frame(const Display::FrameInfo& frame, const CellArea& window);
    // Whether what the view follows outside it shows nothing again, or what
    // it showed before it was written.
    bool followed_writing_gone() const;
    // Whether the user works with the mouse now: a button held, or one
    // pressed or let go within View::POINTER_HOLD_NS.
    bool pointer_busy();
    void attach_streams();
    // Reads what the terminal has sent, waiting up to `timeout_ns` (0: no
    // wait); true when something was read or a signal needs handling.
    bool read_input(uint64_t timeout_ns);
    void handle_signals();
    // Hands decoded events to the PC; true when any reached it.
    bool deliver(std::vector<TermEvent>& events);
    // Keystrokes waiting for room in the BIOS buffer go in as it empties.
    bool deliver_keys();
    bool deliver_mouse();
    void frame_check(uint64_t now);

    int tty_fd_;
    bool running_ = false;
    bool taken_ = false;  // set up by take(), not given back yet
    bool exiting_ = false;
    uint64_t clock_origin_ = 0;
    uint64_t next_frame_ = 0;
    uint64_t last_generation_ = 0;
    bool shown_ = false;  // a frame has been drawn since the start
    Display display_;
    View view_;
    std::vector<Display::OverlayCell> shown_marks_;
    std::vector<uint16_t> shown_cells_;  // the screen at the last frame through the view
    // Cells outside the view changed in the last frame, with what they held.
    std::vector<std::pair<int, uint16_t>> written_before_;
    // What the followed writing's cells held before it was written.
    CellArea followed_area_;
    std::vector<uint16_t> followed_before_;
    bool overview_ = false;
    int cell_width_ = 1;  // terminal columns per screen cell at the last frame
    Overview overview_layout_;
    std::vector<uint16_t> overview_cells_;
    unsigned swallow_release_ = 0;    // buttons whose release ends a click on the overview
    uint64_t last_button_ns_ = 0;     // the last press or release reported
    bool any_button_ = false;         // one has been reported at all
    int shown_cols_ = 0;
    int pointer_cell_ = -1;  // the mouse pointer's cell at the last frame (index), -1 none
    KeyDecoder decoder_;
    // What turns the keyboard protocol on and off again ("" when none).
    std::string keyboard_on_, keyboard_off_;
    std::string questions_;  // asked, not sent yet
    // The question about the keyboard protocol: not asked (or given up at
    // the end), asked with no answer yet, or answered.
    enum class Protocol { NONE, ASKED, SETTLED };
    Protocol protocol_ = Protocol::NONE;
    uint64_t protocol_asked_at_ = 0;
    bool protocol_offered_ = false;   // the terminal said it has the CSI u protocol
    bool modify_other_keys_ = false;  // the type gets modifyOtherKeys when it has not
    // The terminal's colours as it has told them, until the attributes'
    // answer settles them; asked only where they would shorten the frames.
    bool palette_asked_ = false;
    TerminalPalette palette_;
    std::vector<TermEvent> events_;

    // Keystrokes the BIOS buffer had no room for yet, in order (at most
    // KEY_QUEUE_MAX).
    std::deque<uint16_t> key_queue_;
    // Mouse reports wait here while a release is held back.
    std::deque<TermEvent> mouse_queue_;
    unsigned buttons_down_ = 0;
    bool mouse_looked_at_ = false;  // the program has polled the mouse since the last press
    uint64_t press_time_ = 0;
};

}  // namespace vyx::host
