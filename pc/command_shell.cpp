// The shell runner: a command line the interpreter does not know itself runs
// in the host's shell, its output on the console as code page 437.
#include "pc/command.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"

#include "pc/command_paths.h"

extern char** environ;

namespace vyx::pc {

using namespace interpreter;

namespace {

// ---------------------------------------------------------------- the command being waited for

// While a command runs the program waits for its output, but the host still
// gets its look at least once a frame, silent or chatty as the command may
// be, so that the screen is shown and a Ctrl-C still ends the program. A
// program that ends then takes the command with it: the command runs in a
// session of its own, which no terminal signal reaches.
constexpr int OUTPUT_WAIT_MS = 16;
constexpr int END_GRACE_MS = 200;

struct RunningCommand {
    pid_t pid = 0;              // the command's session leader, while it runs
    bool exit_routine = false;  // end_command_at_exit registered on this power-on
};
RunningCommand running;

// Ends the running command's whole session: politely, then for certain.
void end_command_at_exit() {
    running.exit_routine = false;  // the next power-on registers it afresh
    const pid_t pid = running.pid;
    running.pid = 0;
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < END_GRACE_MS; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) != 0) return;
        usleep(10 * 1000);
    }
    kill(-pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Reads what the command wrote next into `chunk`: the byte count, 0 at its
// end, -1 on an error. The program waits here: the host gets a poll whenever
// the command is silent for a frame or a signal arrives (output gives the
// host its look through the console device).
ssize_t read_command_output(int fd, std::array<char, 4096>& chunk) {
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        int n = ::poll(&ready, 1, OUTPUT_WAIT_MS);
        if (n > 0) {
            ssize_t got = read(fd, chunk.data(), chunk.size());
            if (got >= 0 || errno != EINTR) return got;
        } else if (n < 0 && errno != EINTR) {
            return -1;
        }
        host().on_poll();
    }
}

// Waits for the command to end. It may have closed its output and still
// run: the host keeps getting its polls meanwhile.
pid_t wait_for_command(pid_t child, int& status) {
    // Most commands end with their output: the first waits are short.
    for (int pause_ms = 1;; pause_ms = std::min(2 * pause_ms, OUTPUT_WAIT_MS)) {
        pid_t reaped = waitpid(child, &status, WNOHANG);
        if (reaped != 0 && !(reaped < 0 && errno == EINTR)) return reaped;
        if (reaped == 0) {
            host().on_poll();
            usleep(static_cast<useconds_t>(pause_ms) * 1000);
        }
    }
}

}  // namespace

int shell_command(const char* line) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
    FdCloser reader{pipe_fds[0]}, writer{pipe_fds[1]};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writer.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, writer.fd, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The child starts with default signal handling and nothing blocked,
    // whatever the host has set up for itself, and in a session of its own:
    // the terminal belongs to the program's screen, and a command that
    // would open it (to ask for a password, say) must not draw over it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

    const char* argv[] = {"sh", "-c", line, nullptr};
    pid_t child = 0;
    int spawned =
        posix_spawn(&child, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(writer.fd);
    writer.fd = -1;
    if (spawned != 0) return -1;
    running.pid = child;
    if (!running.exit_routine) {
        at_exit(end_command_at_exit);
        running.exit_routine = true;
    }

    std::array<char, 4096> chunk;
    Utf8ToCp437 conv;
    Presenter presenter;
    std::string text;
    for (;;) {
        ssize_t n = read_command_output(reader.fd, chunk);
        text.clear();
        if (n <= 0) {
            conv.finish(text);
        } else {
            conv.feed(std::string_view(chunk.data(), static_cast<size_t>(n)), text);
        }
        for (char c : text) {
            if (c == '\n') console_write('\r');
            console_write(static_cast<uint8_t>(c));
        }
        if (n <= 0) break;
        presenter.after_output();
    }

    int status = 0;
    pid_t reaped = wait_for_command(child, status);
    running.pid = 0;
    if (reaped < 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// ---------------------------------------------------------------- UTF-8 to code page 437

void Utf8ToCp437::feed(std::string_view piece, std::string& out) {
    for (char c : piece) {
        auto b = static_cast<unsigned char>(c);
        bool continuation = (b & 0xC0) == 0x80;
        if (!pending_.empty() && !continuation) {
            out += pending_;  // cut short: the bytes as they are
            pending_.clear();
        }
        if (pending_.empty()) {
            if (b >= 0xC2 && b <= 0xF4) {
                pending_ += c;
            } else {
                out += c;
            }
            continue;
        }
        pending_ += c;
        auto lead = static_cast<unsigned char>(pending_[0]);
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (pending_.size() < need) continue;
        uint32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
        for (size_t i = 1; i < need; ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3F);
        bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
        bool invalid = overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        if (invalid) {
            out += pending_;
        } else {
            out += cp437_of(cp);
        }
        pending_.clear();
    }
}

void Utf8ToCp437::finish(std::string& out) {
    out += pending_;
    pending_.clear();
}

}  // namespace vyx::pc
