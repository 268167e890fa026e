/*
 * Hooks the PC's standard input and output to descriptors 0 and 1 through callbacks that share
 * ownership of their state, so the read buffer and the broken flag live as long as the callbacks.
 */
#include "host/terminal/streams.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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
            // Without a callback the read below just blocks; with one, each slice that passes
            // without data, or is cut short by a signal, runs it.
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
            // End of file and a read error both give -1 and leave the buffer empty, so a later
            // call reads again.
            if (length <= 0) {
                length = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(buffer[next++]);
    }
};

}  // namespace

bool write_fully(int fd, const char* data, unsigned long n) {
    while (n > 0) {
        ssize_t k = ::write(fd, data, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        // After a short write, say 4 of 10 bytes, the loop goes on with the other 6.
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

void stdout_to_fd1() {
    auto broken = std::make_shared<bool>(false);
    pc::stdout_redirect([broken](const char* data, size_t n) {
        // Whatever the exit routines still write goes nowhere.
        if (*broken) return;
        // After a failure other than EPIPE the rest of this piece is dropped, and the next is
        // still tried.
        if (write_fully(1, data, n) || errno != EPIPE) return;
        *broken = true;
        pc::program_exit(128 + SIGPIPE);
    });
}

}  // namespace vyx::host
