// The one signal table of the hosts, and its exit rules: the terminal host
// while it holds the terminal, the window host and the headless host of a
// program (the last two with no terminal to give back).
//
// Ending signals (INT, TERM, HUP, PIPE, and ALRM, USR1, USR2, VTALRM, PROF
// while the program has no use of its own for them) only leave a note here,
// which the host turns into a normal exit (status 128 + the signal) at its
// next poll or look; exit routines run and the terminal is restored. A
// second INT or TERM while an ending is already pending or under way means
// the program no longer listens: the terminal is given back from inside the
// handler with bytes prepared in advance and the process ends by the signal
// at once.
//
// Signals that end a process at once by nature (a crash: SEGV, ABRT, BUS,
// FPE, ILL, TRAP, SYS; QUIT; the resource limits XCPU and XFSZ) give the
// terminal back the same way, then take their course (a core dump, or a
// sanitizer's report). A window size change leaves a note too.
//
// A hang-up, or a terminal found gone, ends the program through its exit
// routines at its next poll, and in any case within a second: a watch
// thread then gives back what it can without waiting on anything (the
// terminal may be gone or stopped) and ends the process with 128 + SIGHUP,
// so that no program outlives its terminal. On every way out that does not
// run the exit routines, raw output the program wrote to descriptor 1 and
// the host has not shown yet goes to the real standard output (streams.h).
//
// A stop for job control (TSTP from outside: a typed Ctrl-Z is a PC key)
// gives the terminal back the same way before the stop and takes it again
// after it, the screen drawn anew: where the program has a stop handler of
// its own it is chained to for the stop itself, and where stops are ignored
// they stay ignored.
#pragma once
#include <termios.h>

#include <string>

namespace vyx::host::terminal_signals {

// Installs the handlers for the terminal `tty_fd`: on a crash `restore` is
// written to it and `shell_mode` set back. A host with no terminal passes
// -1 (and anything for the rest). The watch thread (see above) starts now,
// or, with Watch::LATER, when the host calls start_watch: making a thread
// takes a while, which a host keeps out of the way of its first frame. A
// hang-up noted meanwhile waits for the thread.
enum class Watch { NOW, LATER };
void install(int tty_fd, const termios& shell_mode, const std::string& restore,
             Watch watch = Watch::NOW);
// Starts the watch thread, if it is not running yet.
void start_watch();
// A descriptor that gets a byte whenever an ending signal is noted (-1: none).
void set_wake(int fd);
// Replaces the bytes that give the terminal back (a mode turned on since
// install), the handlers staying as they are.
void set_restore(const std::string& restore);
// Once the terminal is set up: a stop for job control over the default
// one also writes `leave` after the restore bytes and sets the shell's mode,
// and once continued writes `enter` (see above). Called again with new
// bytes (after a size change) it only replaces them. The other handlers,
// signals already noted and the watch stay as they are.
void take_stops(const std::string& leave, const std::string& enter);
// Puts the handlers that were there before back.
void uninstall();
// Turns the terminal's interrupt character (Ctrl-C) on again in the mode the
// screen library has set, and no other signal character: a typed Ctrl-C then
// reaches the program as SIGINT even while it does not poll, and Ctrl-\ and
// Ctrl-Z stay keys. The mode is set again after a stop.
void keep_interrupt_character();
// The bytes that turn the terminal's mouse reporting on again after a stop
// ("" while the program has none).
void set_mouse_reporting(const std::string& on);
// The ending signal that arrived (0 when none), and clears it. The ending
// stays under way: a second INT or TERM from now on ends the process at once.
int take_exit_signal();
// The terminal is gone: end as on a hang-up (noted as one, not counted as a
// second signal when the hang-up itself arrives too).
void note_lost_terminal();
// Whether the window size changed since the last call, or the program was
// stopped and continued: either way the screen is to be drawn anew.
bool take_resize();
// Cheap test for the poll path: anything noted at all.
bool anything_pending();

// The handled signals, for the tests: those that end the program through its
// exit routines (`orderly`) and those that end it at once.
struct Handled {
    const int* signals;
    size_t count;
};
Handled orderly_signals();
Handled immediate_signals();

}  // namespace vyx::host::terminal_signals
