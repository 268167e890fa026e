// The window host: the emulated PC in a desktop window, drawn by the
// renderer as the card draws it (its font, palette, blink and cursor), scaled
// by whole factors. The window's keys become the PC keyboard's keystrokes,
// its pointer the mouse driver's, time is the real monotonic clock, and while
// the program idles the host sleeps until the next event or blink. Closing
// the window ends the program as Ctrl-C does.
//
// Settings read from the environment:
//   VYX_WINDOW_SCALE   the whole factor the window opens at (default: the
//                      largest at which it fits on the display)
//   VYX_WINDOW_ASPECT  square (default: every pixel of the card square) or
//                      4:3 (as a CRT showed it)
#pragma once
#include <memory>
#include <string>

#include "pc/machine.h"

namespace vyx::host {

// The window host on the desktop's display, or null when there is none (no
// display, or SDL cannot reach it): `why` then says what is missing.
std::unique_ptr<pc::Host> open_window(std::string& why);

// Whether a display looks reachable (DISPLAY or WAYLAND_DISPLAY is set),
// without connecting to it.
bool display_named();

}  // namespace vyx::host
