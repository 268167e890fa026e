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

#include "host/headless.h"
#include "host/screen.h"
#include "vyx.h"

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

}  // namespace vyx::testing

#endif
