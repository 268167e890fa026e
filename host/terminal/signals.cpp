#include "host/terminal/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vyx::host::terminal_signals {

namespace {

constexpr int ENDING[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CRASHES[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t RESTORE_MAX = 512;

volatile sig_atomic_t exit_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t installed = 0;

// Everything the crash handler needs, prepared while it is safe to prepare.
int crash_fd = -1;
termios crash_mode{};
char crash_bytes[RESTORE_MAX];
size_t crash_length = 0;

// Mouse reporting to turn on again after a stop.
constexpr size_t MOUSE_MAX = 64;
char mouse_on_bytes[MOUSE_MAX];
volatile sig_atomic_t mouse_on_length = 0;

struct sigaction previous_ending[std::size(ENDING)];
struct sigaction previous_crash[std::size(CRASHES)];
struct sigaction previous_winch;
struct sigaction previous_stop;
bool stop_chained = false;

void on_ending(int sig) {
    if (exit_signal == 0) exit_signal = sig;
}

void on_winch(int) { resized = 1; }

void on_crash(int sig) {
    // Only async-signal-safe calls: write and tcsetattr.
    if (crash_fd >= 0) {
        ssize_t ignored = ::write(crash_fd, crash_bytes, crash_length);
        (void)ignored;
        tcsetattr(crash_fd, TCSANOW, &crash_mode);
    }
    // Give the signal to whoever had it before (the default action, or a
    // sanitizer's report): raised again now, it is delivered at once.
    for (size_t i = 0; i < std::size(CRASHES); ++i)
        if (CRASHES[i] == sig) sigaction(sig, &previous_crash[i], nullptr);
    raise(sig);
}

// A stop asked for by job control. Mouse reporting left on would fill the
// shell with reports while the program is stopped, so the terminal is given
// back first; the screen library's handler then stops the process and, once
// it is continued, takes the terminal and redraws. Mouse reporting goes back
// on, and the host draws the screen anew at its next poll.
void on_stop(int sig) {
    const int saved_errno = errno;
    if (crash_fd >= 0) {
        ssize_t ignored = ::write(crash_fd, crash_bytes, crash_length);
        (void)ignored;
    }
    if (previous_stop.sa_flags & SA_SIGINFO)
        previous_stop.sa_sigaction(sig, nullptr, nullptr);
    else
        previous_stop.sa_handler(sig);
    if (crash_fd >= 0 && mouse_on_length > 0) {
        ssize_t ignored = ::write(crash_fd, mouse_on_bytes, static_cast<size_t>(mouse_on_length));
        (void)ignored;
    }
    resized = 1;
    errno = saved_errno;
}

// Whether a saved action is a handler of its own (not the default, not ignore).
bool is_handler(const struct sigaction& sa) {
    if (sa.sa_flags & SA_SIGINFO) return sa.sa_sigaction != nullptr;
    return sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN;
}

void set(int sig, void (*fn)(int), int flags, struct sigaction* previous) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = fn;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, previous);
}

}  // namespace

void install(int tty_fd, const termios& shell_mode, const std::string& restore) {
    if (installed) uninstall();
    crash_fd = tty_fd;
    crash_mode = shell_mode;
    crash_length = restore.size() < RESTORE_MAX ? restore.size() : RESTORE_MAX;
    std::memcpy(crash_bytes, restore.data(), crash_length);
    exit_signal = 0;
    resized = 0;
    // No SA_RESTART: a wait in poll(2) returns at once so the note is seen.
    for (size_t i = 0; i < std::size(ENDING); ++i)
        set(ENDING[i], on_ending, 0, &previous_ending[i]);
    for (size_t i = 0; i < std::size(CRASHES); ++i)
        set(CRASHES[i], on_crash, SA_NODEFER, &previous_crash[i]);
    set(SIGWINCH, on_winch, 0, &previous_winch);
    // Stops are handled only on top of a handler that knows how to stop and
    // resume the screen; with none, the default stop is left as it is.
    sigaction(SIGTSTP, nullptr, &previous_stop);
    stop_chained = is_handler(previous_stop);
    if (stop_chained) set(SIGTSTP, on_stop, SA_RESTART, &previous_stop);
    installed = 1;
}

void uninstall() {
    if (!installed) return;
    for (size_t i = 0; i < std::size(ENDING); ++i)
        sigaction(ENDING[i], &previous_ending[i], nullptr);
    for (size_t i = 0; i < std::size(CRASHES); ++i)
        sigaction(CRASHES[i], &previous_crash[i], nullptr);
    sigaction(SIGWINCH, &previous_winch, nullptr);
    // The screen library put its stop handler over the default one, and its
    // screen is gone by now: the default stop comes back.
    if (stop_chained) signal(SIGTSTP, SIG_DFL);
    stop_chained = false;
    installed = 0;
    crash_fd = -1;
    mouse_on_length = 0;
}

void set_mouse_reporting(const std::string& on) {
    mouse_on_length = 0;
    const size_t n = on.size() < MOUSE_MAX ? on.size() : MOUSE_MAX;
    std::memcpy(mouse_on_bytes, on.data(), n);
    mouse_on_length = static_cast<sig_atomic_t>(n);
}

int take_exit_signal() {
    int sig = exit_signal;
    exit_signal = 0;
    return sig;
}

bool take_resize() {
    bool r = resized != 0;
    resized = 0;
    return r;
}

bool anything_pending() { return exit_signal != 0 || resized != 0; }

}  // namespace vyx::host::terminal_signals
