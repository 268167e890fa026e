// Signals while the terminal host holds the terminal. A signal that ends the
// program (INT, TERM, HUP) only leaves a note here, which the host turns into
// a normal exit at its next poll; a window size change leaves one too. A crash
// (SEGV, ABRT, BUS, FPE, ILL) gives the terminal back from inside the handler
// with bytes prepared in advance, then takes its course. A stop for job
// control (TSTP) gives the terminal back the same way before the stop and
// takes it again after it: the screen library's own stop handler, found in
// place, does the rest and is chained to.
#pragma once
#include <termios.h>

#include <string>

namespace vyx::host::terminal_signals {

// Installs the handlers for the terminal `tty_fd`: on a crash `restore` is
// written to it and `shell_mode` set back.
void install(int tty_fd, const termios& shell_mode, const std::string& restore);
// Puts the handlers that were there before back.
void uninstall();
// The bytes that turn the terminal's mouse reporting on again after a stop
// ("" while the program has none).
void set_mouse_reporting(const std::string& on);
// The ending signal that arrived (0 when none), and clears it.
int take_exit_signal();
// Whether the window size changed since the last call, or the program was
// stopped and continued: either way the screen is to be drawn anew.
bool take_resize();
// Cheap test for the poll path: anything noted at all.
bool anything_pending();

}  // namespace vyx::host::terminal_signals
