// A fresh emulated PC with the headless host and the library's state as at
// program start, for one test.
#pragma once
#include "host/headless.h"
#include "host/screen.h"
#include "vyx.h"

namespace vyx::testing {

// Library-wide settings as a program starts with them. Windows still open
// from an earlier machine are forgotten (power-off closed them).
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

// Powers on a headless PC for the test's lifetime; at the end the program's
// exit routines (wclose_all among them) run.
class Session : public host::HeadlessPC {
  public:
    explicit Session(const pc::Config& config = {}, uint64_t poll_cost_ns = 1000)
        : host::HeadlessPC(config, poll_cost_ns) {
        reset_library_state();
    }
    ~Session() { pc::power_off(); reset_library_state(); }
};

inline pc::Config machine(pc::Adapter adapter, int mode = -1, bool mouse = true) {
    pc::Config c;
    c.adapter = adapter;
    c.start_mode = mode;
    c.mouse = mouse;
    return c;
}

}  // namespace vyx::testing
