#include "host/streams.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "host/settings.h"
#include "pc/devices.h"
#include "pc/machine.h"

namespace vyx::host {

namespace {

constexpr int WAIT_SLICE_MS = 20;

struct InputFile {
    char buffer[4096];
    ssize_t length = 0, next = 0;
    std::function<void()> while_waiting;
    int next_byte() {
        if (next >= length) {
            if (while_waiting) {
                pollfd p{0, POLLIN, 0};
                for (;;) {
                    int n = ::poll(&p, 1, WAIT_SLICE_MS);
                    if (n > 0 || (n < 0 && errno != EINTR)) break;
                    while_waiting();
                }
            }
            do length = ::read(0, buffer, sizeof buffer);
            while (length < 0 && errno == EINTR);
            next = 0;
            if (length <= 0) {
                length = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(buffer[next++]);
    }
};

// File descriptor 1 while it is held, and what it was.
struct RawStdout {
    int saved = -1;   // the terminal, as it was on descriptor 1
    int memory = -1;  // the file in memory now on descriptor 1
    off_t read_at = 0;
};
RawStdout raw;
// The same for the signal handlers, which read them at any moment.
volatile int held_saved = -1, held_memory = -1;
volatile off_t held_from = 0;

void note_held() {
    held_saved = raw.saved;
    held_memory = raw.memory;
    held_from = raw.read_at;
}

}  // namespace

void hold_raw_stdout() {
    if (raw.memory >= 0) return;
    int saved = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (saved < 0) return;
    int memory = memfd_create("vyx-standard-output", MFD_CLOEXEC);
    if (memory < 0) {
        close(saved);
        return;
    }
    // Appending: after the file is emptied, writes start at its beginning.
    fcntl(memory, F_SETFL, fcntl(memory, F_GETFL) | O_APPEND);
    if (dup2(memory, 1) < 0) {
        close(memory);
        close(saved);
        return;
    }
    raw = {saved, memory, 0};
    note_held();
}

void write_held_stdout_now() {
    const int memory = held_memory, saved = held_saved;
    if (memory < 0 || saved < 0) return;
    char buffer[4096];
    off_t at = held_from;
    for (;;) {
        ssize_t n = pread(memory, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
        for (ssize_t done = 0; done < n;) {
            ssize_t k = ::write(saved, buffer + done, static_cast<size_t>(n - done));
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                held_from = at;
                return;
            }
            done += k;
        }
    }
    held_from = at;
}

bool raw_stdout_held() { return raw.memory >= 0; }

bool drain_raw_stdout() {
    if (raw.memory < 0 || pc::console_busy()) return false;
    char buffer[4096];
    bool any = false;
    const off_t from = raw.read_at;
    for (;;) {
        ssize_t n = pread(raw.memory, buffer, sizeof buffer, raw.read_at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        raw.read_at += n;
        held_from = raw.read_at;
        any = true;
        pc::stdout_write(buffer, static_cast<size_t>(n));
    }
    // What has been moved on keeps no memory: the file holds only what is
    // still to come, and starts again from empty once it is all moved.
    struct stat st {};
    if (fstat(raw.memory, &st) == 0 && st.st_size == raw.read_at) {
        if (ftruncate(raw.memory, 0) == 0) raw.read_at = 0;
        held_from = raw.read_at;
    } else if (raw.read_at > from) {
        fallocate(raw.memory, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, raw.read_at - from);
    }
    return any;
}

void release_raw_stdout() {
    if (raw.memory < 0) return;
    held_memory = -1;
    held_saved = -1;
    dup2(raw.saved, 1);
    close(raw.saved);
    close(raw.memory);
    raw = {};
}

bool write_fully(int fd, const char* data, unsigned long n) {
    while (n > 0) {
        ssize_t k = ::write(fd, data, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        data += k;
        n -= static_cast<unsigned long>(k);
    }
    return true;
}

void stdin_from_fd0_if_redirected(std::function<void()> while_waiting) {
    if (isatty(0)) return;
    auto file = std::make_shared<InputFile>();
    file->while_waiting = std::move(while_waiting);
    pc::stdin_redirect([file] { return file->next_byte(); });
}

bool stdout_is_console_here() {
    const std::string_view word = settings::word(settings::STDOUT);
    if (word == "console") return true;
    if (word == "file") return false;
    if (pc::config().stdout_console >= 0) return pc::config().stdout_console == 1;
    struct stat st {};
    if (fstat(1, &st) != 0) return true;
    return !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

void stdout_to_fd1() {
    // Through the C library's own stream on descriptor 1, so that what the
    // library writes and what the program prints with printf or std::cout
    // reach the file in the order they were written (and in blocks).
    FILE* out = stdout;
    auto broken = std::make_shared<bool>(false);
    pc::stdout_redirect([out, broken](const char* data, size_t n) {
        // Whatever the exit routines still write goes nowhere.
        if (*broken) return;
        errno = 0;
        if (std::fwrite(data, 1, n, out) == n && !std::ferror(out)) return;
        const bool closed = errno == EPIPE;
        std::clearerr(out);
        if (!closed) return;
        *broken = true;
        pc::program_exit(128 + SIGPIPE);
    });
}

}  // namespace vyx::host
