/** @file
 * The headless PC (C++ only): an emulated PC with a virtual clock, no
 * terminal, and input from a script of keys, text, mouse moves and clicks,
 * delivered at the points where the program waits or at virtual times; the
 * screen read back as text and attributes. vyx::testing::Session powers one
 * on for as long as it lives. Tests include vyx/testing.h, which adds the
 * key names and makes the program a test program; a program of its own that
 * draws headless (a tool, a picture) may include this header alone. Nothing
 * here depends on a test framework. A C file that includes this header sees
 * nothing of it. */
#ifndef VYX_HEADLESS_H
#define VYX_HEADLESS_H

#ifdef __cplusplus
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "machine.h"
#include "vyx.h"

#pragma GCC visibility push(default)

namespace vyx::host {

/** Thrown when the program waits for input the script no longer has: the
 * message says what it waited for, at what virtual time, and shows the
 * screen. */
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/** The script and clock of a headless PC. A step runs at the next point
 * where the program waits (AT_IDLE) or when the virtual clock reaches its
 * time; steps run one per idle point, in order. Session gives it through
 * operator->. */
class Headless {
  public:
    /** The time of a step that runs at the next idle point. */
    static constexpr uint64_t AT_IDLE = pc::NEVER;

    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    /** The virtual time since power-on, in nanoseconds. */
    uint64_t now_ns() const { return now_; }
    /** Moves the virtual clock on by `ns`. */
    void advance(uint64_t ns) { now_ += ns; }
    /** How many times the program has waited so far. */
    uint64_t idle_points() const { return idle_points_; }

    /** Adds a step: `act` runs at time `at_ns` (or AT_IDLE); `what` names it. */
    void push_step(uint64_t at_ns, std::string what, std::function<void()> act);
    /** Every step has run. */
    bool script_done() const { return steps_.empty(); }
    /** Runs `callback` at every idle point before the script: it may look at
     * the screen and push steps. */
    void on_idle(std::function<void(Headless&)> callback) { callback_ = std::move(callback); }

    /** A keystroke as a BIOS word (scan code high, character low; see
     * vyx::testing::key), at the next idle point. */
    void key(uint16_t bios_word);
    /** A keystroke at virtual time `at_ns`. */
    void key_at(uint64_t at_ns, uint16_t bios_word);
    /** Keystrokes, one per idle point. */
    void keys(std::initializer_list<uint16_t> bios_words);
    /** Characters typed as a PC keyboard gives them, one per idle point. */
    void type(const std::string& text);
    /** Moves the mouse to a 1-based cell. */
    void mouse_to(int row, int col);
    /** Presses a button (0 left, 1 right, 2 middle). */
    void press(int button);
    /** Releases a button. */
    void release(int button);
    /** A move and a press at one idle point, the release at the next. */
    void click(int row, int col, int button = 0);

  protected:
    /** Each poll of the program costs `poll_cost_ns` of virtual time. */
    explicit Headless(uint64_t poll_cost_ns) : poll_cost_(poll_cost_ns) {}
    ~Headless() = default;

    /** A step of the script. */
    struct Step {
        uint64_t at;                /**< its time, or AT_IDLE */
        std::string what;           /**< what it does, for messages */
        std::function<void()> act;  /**< the step itself */
    };
    uint64_t now_ = 0;                          /**< the virtual clock */
    uint64_t poll_cost_;                        /**< virtual time a poll costs */
    uint64_t idle_points_ = 0;                  /**< idle points so far */
    std::deque<Step> steps_;                    /**< the steps still to run */
    std::function<void(Headless&)> callback_;   /**< on_idle's callback */
};

/** The BIOS keystroke word a US PC keyboard gives for a character (Enter for
 * a line end, Ctrl with a letter for 01h-1Ah, Alt with the keypad above 7Fh). */
uint16_t keystroke_of(uint8_t ch);

// ---------------------------------------------------------------- the displayed page
// What the adapter displays (its registers and video memory), not what the
// BIOS data area claims. While the PC is off the screen is empty (0 rows);
// reading it never powers a PC on.

/** Rows of text the adapter shows (0 in a graphics mode). */
int screen_rows();
/** Columns of text the adapter shows. */
int screen_cols();
/** The cell at 1-based (row, col) of the displayed page: character low,
 * attribute high; 0 outside the screen and in a graphics mode. */
uint16_t cell_at(int row, int col);
/** The character at 1-based (row, col), a code page 437 byte. */
uint8_t char_at(int row, int col);
/** The attribute at 1-based (row, col). */
uint8_t attr_at(int row, int col);
/** One row of the displayed page as UTF-8, every column included. */
std::string row_text(int row);
/** The displayed page as text, one line per row, each ended by a newline;
 * trailing blanks of each line are dropped. With `attributes`, each row is
 * followed by a line of its attribute bytes, two hex digits per column. */
std::string screen_text(bool attributes = false);
/** The hardware cursor, 1-based, on the displayed page (0, 0 when it lies
 * off the page). */
void cursor_position(int& row, int& col);
// The curses terminfo header defines a macro of this name; the declaration
// is kept safe from it whatever the include order.
#pragma push_macro("cursor_visible")
#undef cursor_visible
/** The adapter draws the cursor: a text mode, a shape it shows, on the page. */
bool cursor_visible();
#pragma pop_macro("cursor_visible")
/** Attribute bit 7 blinks (true) or gives a bright background (false). */
bool blink_enabled();
/** The page the adapter displays. */
int displayed_page();

}  // namespace vyx::host

namespace vyx::testing {

/** Sets the library-wide settings as a program starts with them: the video
 * context, the window stack (windows still open from an earlier machine are
 * forgotten: its power-off closed them), frame and title colours, the
 * console hook and the mouse layer. */
inline void reset_library_state() {
    video = VideoState{};
    top_window = nullptr;
    box_fg = 7;
    box_bg = 0;
    box_style = 0;
    wtitle_fg = 7;
    wtitle_bg = 0;
    con_prev = {};
    mouse_present = 0;
    mouse_buttons = 0;
    mouse_hidden = 1;
    mouse_col_scale = 0;
}

/** Powers a headless PC on as `config` describes (see Session); the
 * library's host stays on until end_headless. */
host::Headless& start_headless(const pc::Config& config, uint64_t poll_cost_ns);
/** Runs the program's exit routines (wclose_all among them), powers the PC
 * off and lets go of what start_headless made; a ProgramExit from an exit
 * routine ends here. */
void end_headless(host::Headless& headless) noexcept;

/** A headless PC powered on for the lifetime of the object, with the library
 * as at program start. The script is given through operator-> (see
 * host::Headless). At the end the program's exit routines (wclose_all among
 * them) run. One Session at a time. */
class Session {
  public:
    /** Powers on with `config` (see machine()); each poll costs
     * `poll_cost_ns` of virtual time. */
    explicit Session(const pc::Config& config = {}, uint64_t poll_cost_ns = 1000)
        : host_(start_headless(config, poll_cost_ns)) {
        reset_library_state();
    }
    /** Runs the exit routines and powers off. */
    ~Session() {
        end_headless(host_);
        reset_library_state();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    /** The session's script and clock. */
    host::Headless& host() { return host_; }
    /** The session's script and clock. */
    host::Headless* operator->() { return &host_; }

  private:
    host::Headless& host_;
};

/** The settings of a machine: its adapter, the video mode it starts in (-1:
 * the adapter's usual, 7 on MDA and 3 on the others) and whether a mouse
 * driver is installed. */
inline pc::Config machine(pc::Adapter adapter, int mode = -1, bool mouse = true) {
    pc::Config c;
    c.adapter = adapter;
    c.start_mode = mode;
    c.mouse = mouse;
    return c;
}

// ---------------------------------------------------------------- calls outside a session

/** Thrown by a library call that needs the PC while no Session is on, in a
 * test program that gives no report of its own (on_outside_session); the
 * message names the call, which did not run. A test framework reports it as
 * an exception thrown in the test. */
struct OutsideSession : std::logic_error {
    using std::logic_error::logic_error;
};

/** Makes this program a test program: from now on the PC powers on only
 * through a Session, and a call that needs it outside one is reported (and
 * never reaches a terminal or ends the process). vyx/testing.h calls it as
 * the program starts. */
void check_calls_outside_sessions();

/** What a call outside a Session does: with `report` nullptr (the start) it
 * throws OutsideSession; else `report` gets the message, and when it returns
 * the call runs on a blank headless PC (no input: a wait throws
 * host::ScriptExhausted), which end_of_test() or the next Session switches
 * off. vyx/testing.h, after GoogleTest's header, makes the report a failure
 * of the current test. */
void on_outside_session(void (*report)(const char* message));

/** Switches off the blank PC a reported call outside a Session ran on, if it
 * is on; a Session's PC is left alone. A test framework's hook calls it at
 * the end of each test. */
void end_of_test();

}  // namespace vyx::testing

#pragma GCC visibility pop

#endif
#endif
