/** @file
 * The headless session for tests of programs built on VYX (C++ only).
 *
 * A Session powers on an emulated PC with the headless host: a virtual clock
 * (a 30-second wait takes microseconds), no terminal, and input from a script
 * of keys, text, mouse moves and clicks delivered at the points where the
 * program waits, or at virtual times. The program's own code runs inside the
 * test, on the test's thread; the screen is read back as text and attributes
 * through the functions of host/screen.h. When the program waits for input
 * the script no longer has, host::ScriptExhausted is thrown with a message
 * that says what it was waiting for; when it calls exit, pc::ProgramExit.
 * Nothing here depends on a test framework. */
#ifndef VYX_TESTING_H
#define VYX_TESTING_H

#include <stdexcept>

#include "host/headless.h"
#include "host/screen.h"
#include "vyx.h"

#pragma GCC visibility push(default)

namespace vyx::testing {

// ---------------------------------------------------------------- calls outside a session

/** Thrown by a library call that needs the PC while no Session is on, in a
 * program that includes this header and gives no report of its own
 * (on_outside_session); the message names the call, which did not run. A
 * test framework reports it as an exception thrown in the test. */
struct OutsideSession : std::logic_error {
    using std::logic_error::logic_error;
};

/** Makes this program a test program: from now on the PC powers on only
 * through a Session, and a call that needs it outside one is reported (and
 * never reaches a terminal or ends the process). This header calls it as the
 * program starts. */
void check_calls_outside_sessions();

/** What a call outside a Session does: with `report` nullptr (the start) it
 * throws OutsideSession; else `report` gets the message, and when it returns
 * the call runs on a blank headless PC (no input: a wait throws
 * host::ScriptExhausted), which end_of_test() or the next Session switches
 * off. With GoogleTest included before this header, the report is a failure
 * of the current test (ADD_FAILURE), switched off at each test's end. */
void on_outside_session(void (*report)(const char* message));

/** Switches off the blank PC a reported call outside a Session ran on, if
 * it is on; a Session's PC is left alone. A test framework's hook calls it
 * at the end of each test. */
void end_of_test();

/// @cond
inline const bool calls_outside_sessions_checked = (check_calls_outside_sessions(), true);
/// @endcond

#ifdef ADD_FAILURE
/** The report of a call outside a Session to GoogleTest. */
namespace googletest {
/** Fails the current test with `message`; the first time, also asks
 * GoogleTest to call end_of_test() at the end of every test. */
inline void report_outside_session(const char* message) {
    struct EndOfTest : ::testing::EmptyTestEventListener {
        void OnTestEnd(const ::testing::TestInfo&) override { end_of_test(); }
    };
    static const bool listening = (::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest), true);
    (void)listening;
    ADD_FAILURE() << message;
}
/// @cond
inline const bool reports_to_googletest = (on_outside_session(&report_outside_session), true);
/// @endcond
}  // namespace googletest
#endif

#pragma GCC visibility pop

// ---------------------------------------------------------------- the session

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

/** A headless PC powered on for the lifetime of the object, with the library
 * as at program start. The script is given through operator-> (see
 * host::Headless: key, keys, type, mouse_to, press, release, click, key_at,
 * push_step, on_idle, advance). At the end the program's exit routines
 * (wclose_all among them) run. One Session at a time. */
class Session : public host::HeadlessPC {
  public:
    /** Powers on with `config` (see machine()); each poll costs
     * `poll_cost_ns` of virtual time. */
    explicit Session(const pc::Config& config = {}, uint64_t poll_cost_ns = 1000)
        : host::HeadlessPC(config, poll_cost_ns) {
        reset_library_state();
    }
    /** Runs the exit routines and powers off. */
    ~Session() {
        pc::power_off();
        reset_library_state();
    }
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

/** Named BIOS keystroke words for scripts (host::Headless::key, keys,
 * key_at): scan code in the high byte, character in the low byte, as the PC
 * keyboard gives them. */
namespace key {
constexpr uint16_t ENTER = 0x1C0D;     /**< Enter */
constexpr uint16_t ESC = 0x011B;       /**< Esc */
constexpr uint16_t TAB = 0x0F09;       /**< Tab */
constexpr uint16_t SHIFT_TAB = 0x0F00; /**< Shift-Tab */
constexpr uint16_t BACKSPACE = 0x0E08; /**< Backspace */
constexpr uint16_t SPACE = 0x3920;     /**< the space bar */
constexpr uint16_t UP = 0x4800;        /**< Up arrow */
constexpr uint16_t DOWN = 0x5000;      /**< Down arrow */
constexpr uint16_t LEFT = 0x4B00;      /**< Left arrow */
constexpr uint16_t RIGHT = 0x4D00;     /**< Right arrow */
constexpr uint16_t HOME = 0x4700;      /**< Home */
constexpr uint16_t END = 0x4F00;       /**< End */
constexpr uint16_t PGUP = 0x4900;      /**< PgUp */
constexpr uint16_t PGDN = 0x5100;      /**< PgDn */
constexpr uint16_t INS = 0x5200;       /**< Ins */
constexpr uint16_t DEL = 0x5300;       /**< Del */
/** F1 to F12 (`n` 1 to 12); 0 for any other `n`. */
constexpr uint16_t F(int n) {
    return n >= 1 && n <= 10 ? static_cast<uint16_t>((0x3A + n) << 8)
           : n == 11 || n == 12 ? static_cast<uint16_t>((0x85 + n - 11) << 8)
                                : 0;
}
/** The scan code of a letter's key (either case); 0 for any other character. */
constexpr uint8_t letter_scan(char c) {
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const uint8_t first[] = {0x10, 0x1E, 0x2C};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i] != 0; ++i)
            if (rows[r][i] == c) return static_cast<uint8_t>(first[r] + i);
    return 0;
}
/** Alt with a letter (no character) or a digit of the top row (Alt-1 is
 * 7800h ... Alt-0 8100h); 0 for any other character. */
constexpr uint16_t ALT(char c) {
    if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + c - '1') << 8);
    if (c == '0') return 0x8100;
    return static_cast<uint16_t>(letter_scan(c) << 8);
}
/** Ctrl with a letter: the letter's scan code and the control character
 * 01h-1Ah; 0 for any other character. */
constexpr uint16_t CTRL(char c) {
    const uint8_t scan = letter_scan(c);
    return scan == 0 ? 0 : static_cast<uint16_t>(scan << 8 | ((c | 0x20) - 'a' + 1));
}
}  // namespace key

}  // namespace vyx::testing

#endif
