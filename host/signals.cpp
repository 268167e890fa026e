#include "host/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/streams.h"

namespace vyx::host::terminal_signals {

namespace {

// Ending signals that are always taken. SIGPIPE is one: a write to a pipe
// whose reader has gone ends the program as a filter is expected to end,
// quietly, but with its exit routines and the terminal restored.
constexpr int ENDING[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// Ending signals a program may use itself (timers, profiling, its own
// messages): taken only while their default action, which ends the process,
// is in place; a handler of the program's, or "ignore", is left alone.
constexpr int ENDING_UNLESS_USED[] = {SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};
// Signals that end the process at once, whatever it was doing.
constexpr int IMMEDIATE[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,  SIGILL,
                             SIGTRAP, SIGSYS,  SIGQUIT, SIGXCPU, SIGXFSZ};
constexpr size_t RESTORE_MAX = 512;
constexpr size_t ORDERLY_MAX = std::size(ENDING) + std::size(ENDING_UNLESS_USED);

volatile sig_atomic_t exit_signal = 0;
volatile sig_atomic_t ending_under_way = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t installed = 0;

// Everything the handlers need, prepared while it is safe to prepare.
int crash_fd = -1;
termios crash_mode{};
// Two copies, so that new bytes can be put in place while a handler may be
// writing the old ones: `crash_copy` says which one the handlers use.
char crash_bytes_of[2][RESTORE_MAX];
size_t crash_length_of[2] = {0, 0};
volatile sig_atomic_t crash_copy = 0;

// Writes the bytes that give the terminal back (async-signal-safe).
void write_restore() {
    const int copy = crash_copy;
    ssize_t ignored = ::write(crash_fd, crash_bytes_of[copy], crash_length_of[copy]);
    (void)ignored;
}
// The program's own terminal mode, set again after a stop.
termios program_mode{};
volatile sig_atomic_t program_mode_set = 0;

// Mouse reporting to turn on again after a stop.
constexpr size_t MOUSE_MAX = 64;
char mouse_on_bytes[MOUSE_MAX];
volatile sig_atomic_t mouse_on_length = 0;

struct Taken {
    int sig;
    struct sigaction previous;
};
Taken orderly_taken[ORDERLY_MAX];
size_t orderly_count = 0;
struct sigaction previous_immediate[std::size(IMMEDIATE)];
struct sigaction previous_winch;
struct sigaction previous_stop;
bool stop_chained = false;
// Stops taken on top of the default one (take_stops): the bytes that give
// the terminal up before the stop and take it again after it, two copies as
// for the crash bytes.
bool stop_own = false;
constexpr size_t STOP_MAX = 256;
char stop_leave_of[2][STOP_MAX], stop_enter_of[2][STOP_MAX];
size_t stop_leave_length_of[2] = {0, 0}, stop_enter_length_of[2] = {0, 0};
volatile sig_atomic_t stop_copy = 0;

// Woken (a byte written) when an ending signal arrives: a host that waits
// for events of its own (the window host) learns of it there.
volatile sig_atomic_t wake_fd = -1;

// Only async-signal-safe calls: write, tcsetattr, pread. Raw output the
// program wrote to descriptor 1 and the host has not shown yet goes to the
// real standard output after the terminal is given back, so the shell shows it.
void give_terminal_back() {
    if (crash_fd >= 0) {
        write_restore();
        tcsetattr(crash_fd, TCSANOW, &crash_mode);
    }
    write_held_stdout_now();
}

// ---------------------------------------------------------------- a lost terminal

// A hang-up (or a terminal that has gone) ends the program even when it
// never reaches a poll again: a watch thread waits this long for the
// orderly end, then gives back what can be given back, without waiting on
// anything, and ends the process with 128 + SIGHUP. Once a program has lost
// its terminal nothing it does can be seen, and it must not outlive it.
constexpr int LOST_GRACE_MS = 1000;
int watch_pipe[2] = {-1, -1};
volatile sig_atomic_t watch_started = 0;

void arm_watch() {
    if (watch_pipe[1] < 0) return;
    const char byte = 'H';
    ssize_t ignored = ::write(watch_pipe[1], &byte, 1);
    (void)ignored;
}

[[noreturn]] void end_lost() {
    // The terminal may be stopped (flow control) or gone: nothing may wait.
    if (crash_fd >= 0) fcntl(crash_fd, F_SETFL, fcntl(crash_fd, F_GETFL) | O_NONBLOCK);
    give_terminal_back();
    _exit(128 + SIGHUP);
}

void watch() {
    for (;;) {
        pollfd p[2] = {{watch_pipe[0], POLLIN, 0}, {-1, 0, 0}};
        // The terminal's hang-up shows on its descriptor, even while the
        // program is too busy to read it.
        const int tty = installed ? crash_fd : -1;
        p[1].fd = tty;
        int n = ::poll(p, tty >= 0 ? 2 : 1, 500);
        if (n < 0 && errno != EINTR) return;
        bool lost = false;
        if (n > 0 && (p[0].revents & POLLIN)) {
            char byte = 0;
            if (::read(watch_pipe[0], &byte, 1) == 1 && byte == 'H') lost = true;
        }
        if (n > 0 && tty >= 0 && (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) && installed) lost = true;
        if (!lost) continue;
        // The orderly end has its chance first.
        exit_signal = exit_signal == 0 ? SIGHUP : exit_signal;
        ending_under_way = 1;
        if (wake_fd >= 0) {
            const char byte = 1;
            ssize_t ignored = ::write(wake_fd, &byte, 1);
            (void)ignored;
        }
        ::poll(nullptr, 0, LOST_GRACE_MS);
        end_lost();
    }
}

// The pipe first: a hang-up noted before the thread runs leaves its byte
// there for the thread to find.
void open_watch_pipe() {
    if (watch_pipe[0] >= 0) return;
    if (pipe2(watch_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        watch_pipe[0] = watch_pipe[1] = -1;
        return;
    }
    // The reading end blocks in poll, not in read.
    fcntl(watch_pipe[0], F_SETFL, fcntl(watch_pipe[0], F_GETFL) & ~O_NONBLOCK);
}

// The watch's stack, its own from the start: a thread's stack made for it
// is mapped and guarded first, which takes longer than starting the thread
// itself. The watch needs little (a pipe's byte, a poll, a buffer of 4 KiB
// on the way out); pages it never touches cost nothing.
alignas(4096) unsigned char watch_stack[256 << 10];

void* run_watch(void*) {
    watch();
    return nullptr;
}

void start_watch_thread() {
    if (watch_started || watch_pipe[0] < 0) return;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    pthread_t thread;
    if (pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
        pthread_attr_setstack(&attr, watch_stack, sizeof watch_stack) == 0 &&
        pthread_create(&thread, &attr, run_watch, nullptr) == 0)
        watch_started = 1;
    pthread_attr_destroy(&attr);
}

// Ends the process by `sig` now: its default action, delivered as soon as
// the handler's block on it is lifted.
[[noreturn]] void end_by(int sig) {
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    _exit(128 + sig);  // not reached for a signal whose default ends the process
}

void on_ending(int sig) {
    const int saved_errno = errno;
    // Asked twice to end (Ctrl-C again, or TERM), and the program has not
    // got round to it: it no longer listens.
    if (ending_under_way && (sig == SIGINT || sig == SIGTERM)) {
        give_terminal_back();
        end_by(sig);
    }
    ending_under_way = 1;
    if (exit_signal == 0) exit_signal = sig;
    // A hang-up: the terminal is gone, and the program ends within the
    // watch's grace whether or not it polls again.
    if (sig == SIGHUP) arm_watch();
    if (wake_fd >= 0) {
        const char byte = 1;
        ssize_t ignored = ::write(wake_fd, &byte, 1);
        (void)ignored;
    }
    errno = saved_errno;
}

void on_winch(int) { resized = 1; }

void on_immediate(int sig) {
    give_terminal_back();
    // Nothing below may be written twice when the signal comes back.
    crash_fd = -1;
    // Give the signal to whoever had it before (the default action, or a
    // sanitizer's report): raised again now, it is delivered at once.
    for (size_t i = 0; i < std::size(IMMEDIATE); ++i)
        if (IMMEDIATE[i] == sig) sigaction(sig, &previous_immediate[i], nullptr);
    raise(sig);
}

// The stop itself, where no other handler does it: the rest of the
// terminal given up (the cursor to the last line, the main screen, the
// keypad's own mode) and the shell's mode set, then the default stop,
// delivered as soon as the handler's block on it is lifted. Once continued,
// the handler is put back and the terminal taken again as at the start.
void stop_for_real(int sig) {
    const int copy = stop_copy;
    if (crash_fd >= 0) {
        ssize_t ignored = ::write(crash_fd, stop_leave_of[copy], stop_leave_length_of[copy]);
        (void)ignored;
        // At once: a terminal whose output is held (flow control) must not
        // keep the handler waiting.
        tcsetattr(crash_fd, TCSANOW, &crash_mode);
    }
    struct sigaction dfl, ours;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, &ours);
    raise(sig);
    sigset_t just, before;
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, &before);
    // Continued.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(sig, &ours, nullptr);
    if (crash_fd >= 0) {
        const int now = stop_copy;
        ssize_t ignored = ::write(crash_fd, stop_enter_of[now], stop_enter_length_of[now]);
        (void)ignored;
    }
}

// A stop asked for by job control. Mouse reporting left on would fill the
// shell with reports while the program is stopped, so the terminal is given
// back first; then the process stops (by the program's own stop handler
// where it has one) and, once it is continued, takes the terminal again.
// The program's terminal mode and mouse reporting go back on, and the host
// draws the screen anew at its next poll.
void on_stop(int sig) {
    const int saved_errno = errno;
    if (crash_fd >= 0) {
        write_restore();
    }
    if (stop_own) {
        stop_for_real(sig);
    } else if (previous_stop.sa_flags & SA_SIGINFO) {
        previous_stop.sa_sigaction(sig, nullptr, nullptr);
    } else {
        previous_stop.sa_handler(sig);
    }
    if (crash_fd >= 0 && program_mode_set) tcsetattr(crash_fd, TCSANOW, &program_mode);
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

bool is_default(const struct sigaction& sa) {
    return !(sa.sa_flags & SA_SIGINFO) && sa.sa_handler == SIG_DFL;
}

void set(int sig, void (*fn)(int), int flags, struct sigaction* previous) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = fn;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, previous);
}

// Every signal of the orderly kind, as orderly_signals() lists it.
int orderly_list[ORDERLY_MAX];
size_t orderly_list_count = 0;

}  // namespace

void install(int tty_fd, const termios& shell_mode, const std::string& restore, Watch watch) {
    if (installed) uninstall();
    crash_fd = tty_fd;
    crash_mode = shell_mode;
    set_restore(restore);
    exit_signal = 0;
    ending_under_way = 0;
    resized = 0;
    program_mode_set = 0;
    // No SA_RESTART: a wait in poll(2) returns at once so the note is seen.
    orderly_count = 0;
    for (int sig : ENDING) {
        orderly_taken[orderly_count].sig = sig;
        set(sig, on_ending, 0, &orderly_taken[orderly_count].previous);
        ++orderly_count;
    }
    for (int sig : ENDING_UNLESS_USED) {
        struct sigaction now;
        sigaction(sig, nullptr, &now);
        if (!is_default(now)) continue;
        orderly_taken[orderly_count].sig = sig;
        set(sig, on_ending, 0, &orderly_taken[orderly_count].previous);
        ++orderly_count;
    }
    for (size_t i = 0; i < std::size(IMMEDIATE); ++i)
        set(IMMEDIATE[i], on_immediate, SA_NODEFER, &previous_immediate[i]);
    set(SIGWINCH, on_winch, 0, &previous_winch);
    // Stops are handled only on top of a handler that knows how to stop and
    // resume the screen; with none, the default stop is left as it is.
    sigaction(SIGTSTP, nullptr, &previous_stop);
    stop_chained = is_handler(previous_stop);
    if (stop_chained) set(SIGTSTP, on_stop, SA_RESTART, &previous_stop);
    installed = 1;
    open_watch_pipe();
    if (watch == Watch::NOW) start_watch_thread();
}

void take_stops(const std::string& leave, const std::string& enter) {
    if (!installed) return;
    const int next = stop_copy == 0 ? 1 : 0;
    stop_leave_length_of[next] = std::min(leave.size(), STOP_MAX);
    std::memcpy(stop_leave_of[next], leave.data(), stop_leave_length_of[next]);
    stop_enter_length_of[next] = std::min(enter.size(), STOP_MAX);
    std::memcpy(stop_enter_of[next], enter.data(), stop_enter_length_of[next]);
    stop_copy = next;
    if (stop_chained) return;
    // Stops are taken over the default action only: one that is ignored
    // (a shell without job control) stays ignored.
    struct sigaction now;
    sigaction(SIGTSTP, nullptr, &now);
    if (!is_default(now)) return;
    stop_own = true;
    stop_chained = true;
    set(SIGTSTP, on_stop, SA_RESTART, &previous_stop);
}

void start_watch() { start_watch_thread(); }

void set_wake(int fd) { wake_fd = fd; }

void uninstall() {
    if (!installed) return;
    for (size_t i = 0; i < orderly_count; ++i)
        sigaction(orderly_taken[i].sig, &orderly_taken[i].previous, nullptr);
    orderly_count = 0;
    for (size_t i = 0; i < std::size(IMMEDIATE); ++i)
        sigaction(IMMEDIATE[i], &previous_immediate[i], nullptr);
    sigaction(SIGWINCH, &previous_winch, nullptr);
    if (stop_chained) sigaction(SIGTSTP, &previous_stop, nullptr);
    stop_chained = false;
    stop_own = false;
    installed = 0;
    program_mode_set = 0;
    crash_fd = -1;
    mouse_on_length = 0;
}

void keep_interrupt_character() {
    if (crash_fd < 0) return;
    termios mode{};
    if (tcgetattr(crash_fd, &mode) != 0) return;
    // Output is not thrown away on an interrupt: a frame cut in the middle
    // of an escape sequence would swallow the bytes that restore the terminal.
    mode.c_lflag |= ISIG | NOFLSH;
    mode.c_cc[VINTR] = 0x03;  // Ctrl-C, as Ctrl-Break under DOS
    mode.c_cc[VQUIT] = _POSIX_VDISABLE;
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (tcsetattr(crash_fd, TCSANOW, &mode) != 0) return;
    program_mode_set = 0;
    program_mode = mode;
    program_mode_set = 1;
}

void set_restore(const std::string& restore) {
    const int next = crash_copy == 0 ? 1 : 0;
    crash_length_of[next] = restore.size() < RESTORE_MAX ? restore.size() : RESTORE_MAX;
    std::memcpy(crash_bytes_of[next], restore.data(), crash_length_of[next]);
    crash_copy = next;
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

void note_lost_terminal() {
    ending_under_way = 1;
    if (exit_signal == 0) exit_signal = SIGHUP;
    arm_watch();
}

bool take_resize() {
    bool r = resized != 0;
    resized = 0;
    return r;
}

bool anything_pending() { return exit_signal != 0 || resized != 0; }

Handled orderly_signals() {
    orderly_list_count = 0;
    for (int sig : ENDING) orderly_list[orderly_list_count++] = sig;
    for (int sig : ENDING_UNLESS_USED) orderly_list[orderly_list_count++] = sig;
    return {orderly_list, orderly_list_count};
}

Handled immediate_signals() { return {IMMEDIATE, std::size(IMMEDIATE)}; }

}  // namespace vyx::host::terminal_signals
