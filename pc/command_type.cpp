// TYPE: a file of the host shown on the console.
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

namespace vyx::pc {

using namespace interpreter;

namespace {

// Why a file cannot be typed, in DOS's words.
std::string type_refusal(int error, const std::string& host, const std::string& shown) {
    if (error == EISDIR || error == EACCES || error == EPERM) return "Access denied - " + shown;
    // ENOENT covers both a missing file and a missing directory, so the parent decides:
    // /docs/a.txt is a missing path if /docs is not a directory.
    if (error == ENOENT && !is_directory(parent_of(absolute_path(host)))) {
        return "Path not found - " + shown;
    }
    if (error == ENOTDIR) return "Path not found - " + shown;
    return "File not found - " + shown;
}
}  // namespace

int type_command(const CommandLine& line) {
    if (line.words.empty()) {
        out_line("Required parameter missing");
        return 1;
    }
    if (line.words.size() > 1) {
        out_line("Too many parameters - " + shown_name(line.words[1]));
        return 1;
    }
    const std::string& name = line.words[0];
    // The shown name comes from the argument as typed, since host is rewritten below and the
    // messages echo the user's own spelling.
    std::string shown = shown_name(name), host, error;
    if (!host_path_of(name, host, error)) {
        out_line(error);
        return 1;
    }
    // A trailing slash is left alone, because absolute_path would drop it and a name meant as a
    // directory could then open as a file. Otherwise only the last part is matched without regard
    // to case; the directories are used as spelt.
    if (!host.empty() && host.back() != '/') {
        std::string full = absolute_path(host);
        host = parent_of(full) + (parent_of(full) == "/" ? "" : "/") +
               resolve_case(parent_of(full), last_part_of(full));
    }
    // Non-blocking open, so a FIFO cannot hold the interpreter; only regular
    // files are typed (a device could stream for ever).
    FdCloser file{host.empty() ? -1 : open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    // Saved at once, before fstat or close can change errno; it counts only when no file is left
    // open.
    int open_error = host.empty() ? ENOENT : errno;
    struct stat st {};
    if (file.fd >= 0 && fstat(file.fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        open_error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        close(file.fd);
        // Marks the descriptor as gone, so FdCloser does not close it twice and the refusal below
        // is reached.
        file.fd = -1;
    }
    if (file.fd < 0) {
        out_line(type_refusal(open_error, host, shown));
        return 1;
    }
    fcntl(file.fd, F_SETFL, fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);

    std::array<char, 64 * 1024> chunk;
    Presenter presenter;
    // Kept across reads, so a CR LF pair split between two chunks gets no second CR; a lone LF is
    // shown as CR LF.
    bool after_cr = false;
    for (;;) {
        ssize_t n = read(file.fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            auto b = static_cast<uint8_t>(chunk[static_cast<size_t>(i)]);
            if (b == '\n' && !after_cr) console_write('\r');
            console_write(b);
            after_cr = b == '\r';
        }
        presenter.after_output();
    }
    return 0;
}

}  // namespace vyx::pc
