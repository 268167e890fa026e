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

#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"

extern char** environ;

namespace vyx::pc {

namespace {

// ---------------------------------------------------------------- console output

void out(std::string_view text) {
    for (char c : text) console_write(static_cast<uint8_t>(c));
}

void out_line(std::string_view text) {
    out(text);
    out("\r\n");
}

// Long output (a big file, a chatty command) runs without the program
// polling, so the host is given the screen now and then to show progress.
class Presenter {
  public:
    void after_output() {
        uint64_t now = now_ns();
        if (now - last_ < FRAME_NS) return;
        last_ = now;
        host().present();
    }

  private:
    static constexpr uint64_t FRAME_NS = NS_PER_SECOND / 30;
    uint64_t last_ = now_ns();
};

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = fold(c);
    return u;
}

bool same_ignoring_case(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// ---------------------------------------------------------------- code page 437

// A character of a host name as code page 437 shows it: ASCII as itself,
// any other character by its glyph among 80h-FFh, '?' when it has none.
char cp437_of(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<char>(code_point);
    const int b = cp437_high_byte(static_cast<char32_t>(code_point));
    return b >= 0 ? static_cast<char>(b) : '?';
}

// A host name as the listing and the messages show it: code page 437, and
// no control character that would move the cursor or ring the bell.
std::string shown_name(std::string_view host_name) {
    std::string shown;
    Utf8ToCp437 conv;
    conv.feed(host_name, shown);
    conv.finish(shown);
    for (char& c : shown) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return shown;
}

// ---------------------------------------------------------------- paths

// A DOS-style path from a command's argument, as a host path: an optional
// drive C: (the only drive), backslashes or slashes between the parts.
// Returns false with the DOS message when the drive is not C.
bool host_path_of(std::string_view arg, std::string& path, std::string& error) {
    if (arg.size() >= 2 && arg[1] == ':') {
        if (fold(arg[0]) != 'C') {
            error = "Invalid drive";
            return false;
        }
        arg.remove_prefix(2);
    }
    path.assign(arg);
    std::replace(path.begin(), path.end(), '\\', '/');
    return true;
}

// The absolute form of a host path, with "." and ".." worked out by name.
std::string absolute_path(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char buf[4096];
        std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
        full = cwd + "/" + full;
    }
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= full.size()) {
        size_t end = full.find('/', at);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string joined;
    for (const auto& p : parts) joined += "/" + p;
    return joined.empty() ? "/" : joined;
}

// How the listing names a host directory: C:\ for the host's root.
std::string dos_path_of(const std::string& absolute) {
    std::string dos = "C:" + shown_name(absolute);
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

std::string parent_of(const std::string& absolute) {
    size_t slash = absolute.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : absolute.substr(0, slash);
}

std::string last_part_of(const std::string& absolute) {
    return absolute.substr(absolute.rfind('/') + 1);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The one name in `dir` that equals `name` but for case, when the exact
// name is absent (DOS names are not case sensitive); else `name` itself.
std::string resolve_case(const std::string& dir, const std::string& name) {
    if (exists(dir + "/" + name)) return name;
    DirHandle d(opendir(dir.c_str()));
    if (!d) return name;
    std::string found;
    while (dirent* e = readdir(d.get())) {
        if (!same_ignoring_case(e->d_name, name)) continue;
        if (!found.empty()) return name;  // ambiguous: leave it to the exact name
        found = e->d_name;
    }
    return found.empty() ? name : found;
}

// ---------------------------------------------------------------- DIR

// DOS-style name matching, not case sensitive: * any run, ? one character.
// "*.*" also takes names without a dot, as DOS has it.
bool matches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

struct Entry {
    std::string name;   // the host's name
    std::string key;    // the name in upper case, for sorting
    std::string shown;  // as listed
    bool directory = false;
    uint64_t size = 0;
    time_t modified = 0;
};

std::string with_separators(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string right(std::string_view s, size_t width) {
    return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

std::string left(std::string_view s, size_t width) {
    return s.size() >= width ? std::string(s) : std::string(s) + std::string(width - s.size(), ' ');
}

// The twelve columns of a name: an 8.3 name as base and extension columns
// ("COMMAND  COM"), another name of up to twelve characters as it is.
// Empty for a longer name, which the listing puts on a line of its own.
std::string name_columns(const std::string& shown) {
    if (shown == "." || shown == "..") return left(shown, 12);
    size_t dot = shown.find('.');
    bool one_dot = dot != std::string::npos && shown.find('.', dot + 1) == std::string::npos;
    bool blank = shown.find(' ') != std::string::npos;
    if (!blank && dot == std::string::npos && shown.size() <= 8) return left(shown, 12);
    if (!blank && one_dot && dot >= 1 && dot <= 8 && shown.size() - dot - 1 <= 3) {
        return left(shown.substr(0, dot), 8) + " " + left(shown.substr(dot + 1), 3);
    }
    if (shown.size() <= 12) return left(shown, 12);
    return {};
}

// Date and time of an entry as DOS shows them: "12-20-26  3:05p".
std::string stamp(time_t t) {
    struct tm local {};
    localtime_r(&t, &local);
    int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%02d", (local.tm_mon + 1) % 100,
                  local.tm_mday % 100, local.tm_year % 100);
    std::snprintf(time, sizeof time, "%d:%02d%c", hour % 100, local.tm_min % 100,
                  local.tm_hour < 12 ? 'a' : 'p');
    return " " + std::string(date) + right(time, 7);
}

// One entry in the long format: 39 columns, so that a listing fits the
// 40-column windows it is usually caught in without wrapping.
void long_lines(const Entry& e, std::vector<std::string>& lines) {
    std::string name = name_columns(e.shown);
    if (name.empty()) {
        lines.push_back(e.shown);
        name = std::string(12, ' ');
    }
    std::string size =
        e.directory ? std::string(" <DIR>     ") : right(with_separators(e.size), 11);
    lines.push_back(name + size + stamp(e.modified));
}

// Names only, in 16-column fields, as many to a line as fit the screen.
void wide_lines(const std::vector<Entry>& entries, std::vector<std::string>& lines) {
    constexpr size_t FIELD = 16;
    uint16_t columns = peekw(bda::at(bda::COLUMNS));
    size_t limit = columns > 1 ? columns - 1u : 79u;
    std::string line;
    for (const auto& e : entries) {
        std::string name = e.directory ? "[" + e.shown + "]" : e.shown;
        size_t at = line.empty() ? 0 : (line.size() + FIELD) / FIELD * FIELD;
        if (!line.empty() && at + name.size() > limit) {
            lines.push_back(line);
            line.clear();
            at = 0;
        }
        line = left(line, at) + name;
    }
    if (!line.empty()) lines.push_back(line);
}

// A DOS-looking serial number, the same for every directory of one host
// file system.
std::string serial_of(const std::string& dir) {
    struct stat st {};
    stat(dir.c_str(), &st);
    auto h = static_cast<uint32_t>((static_cast<uint64_t>(st.st_dev) * 2654435761u) >> 7);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X-%04X", (h >> 16) & 0xFFFF, h & 0xFFFF);
    return buf;
}

uint64_t bytes_free(const std::string& dir) {
    struct statvfs fs {};
    if (statvfs(dir.c_str(), &fs) != 0) return 0;
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

void volume_lines(const std::string& dir, std::vector<std::string>& lines) {
    lines.push_back("");
    lines.push_back(" Volume in drive C is VYX");
    lines.push_back(" Volume Serial Number is " + serial_of(dir));
}

// What one DIR call lists: the directory, the pattern of names, the format.
struct DirRequest {
    std::string dir;              // absolute host path
    std::string pattern = "*.*";  // names to list
    bool wide = false;
    bool pause = false;
};

// Reads the switches and the path of a DIR command line; false with the
// message (the listing's only line) on a bad one.
bool read_dir_request(const CommandLine& line, DirRequest& req, std::string& error) {
    std::string path;
    bool have_path = false;
    for (size_t i = 0; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // An unquoted word of one-letter switches ("/p", "/p/w"); any other
        // word is a path, so host paths such as /tmp still work.
        bool switches = !line.quoted[i] && word.size() >= 2 && word[0] == '/';
        for (size_t k = 0; switches && k < word.size(); k += 2) {
            switches = word[k] == '/' && k + 1 < word.size() && word[k + 1] != '/' &&
                       (k + 2 == word.size() || word[k + 2] == '/');
        }
        if (switches) {
            for (size_t k = 1; k < word.size(); k += 2) {
                char s = fold(word[k]);
                if (s == 'P') {
                    req.pause = true;
                } else if (s == 'W') {
                    req.wide = true;
                } else {
                    error = "Invalid switch - /" + shown_name(std::string(1, word[k]));
                    return false;
                }
            }
            continue;
        }
        if (have_path) {
            error = "Too many parameters - " + shown_name(word);
            return false;
        }
        have_path = true;
        path = word;
    }
    std::string host;
    if (!host_path_of(path, host, error)) return false;
    if (host.empty()) {
        req.dir = absolute_path(".");
        return true;
    }
    std::string full = absolute_path(host);
    bool names_dir = host.back() == '/' || is_directory(full);
    if (names_dir) {
        req.dir = full;
    } else {
        req.dir = parent_of(full);
        req.pattern = last_part_of(full);
    }
    return true;
}

// The entries of a directory that the pattern takes, sorted: "." and ".."
// first, then by name regardless of case. Names beginning with a dot are
// the host's hidden files and show only when the pattern asks for them.
bool read_entries(const DirRequest& req, std::vector<Entry>& entries) {
    DirHandle d(opendir(req.dir.c_str()));
    if (!d) return false;
    bool show_hidden = !req.pattern.empty() && req.pattern[0] == '.';
    bool root = req.dir == "/";
    // A folder of a million names takes a while to read and sort, with no
    // poll in between: the host looks every so many names and comparisons.
    constexpr unsigned LOOK_EVERY = 1024;
    unsigned steps = 0;
    auto step = [&steps] {
        if (++steps % LOOK_EVERY == 0) host().look();
    };
    while (dirent* e = readdir(d.get())) {
        step();
        std::string name = e->d_name;
        bool dots = name == "." || name == "..";
        if (dots ? root : (name[0] == '.' && !show_hidden)) continue;
        if (!matches(req.pattern, name)) continue;
        Entry entry;
        entry.name = name;
        entry.key = upper(name);
        entry.shown = shown_name(name);
        struct stat st {};
        std::string path = req.dir + (root ? "" : "/") + name;
        if (stat(path.c_str(), &st) != 0) lstat(path.c_str(), &st);  // a dangling link
        entry.directory = S_ISDIR(st.st_mode);
        entry.size = entry.directory ? 0 : static_cast<uint64_t>(st.st_size);
        entry.modified = st.st_mtime;
        entries.push_back(std::move(entry));
    }
    auto rank = [](const Entry& e) { return e.name == "." ? 0 : e.name == ".." ? 1 : 2; };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        step();
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
    return true;
}

// Text rows of the screen, for the pause of DIR /P.
int screen_rows() {
    uint8_t rows_minus_1 = peekb(bda::at(bda::ROWS_MINUS_1));
    return rows_minus_1 >= 10 ? rows_minus_1 + 1 : 25;
}

// Writes the listing; with `pause`, stops after each page of rows - 3 lines
// (a page and its prompt then fill a window as tall as the screen's inside)
// and waits for a key. Ctrl-C or Ctrl-Break at the prompt ends the listing.
// False when the listing was broken off.
bool write_paged(const std::vector<std::string>& lines, bool pause) {
    const size_t page = static_cast<size_t>(std::max(1, screen_rows() - 3));
    size_t on_page = 0;
    for (const auto& line : lines) {
        if (pause && on_page == page) {
            out("Press any key to continue . . .");
            Regs r;
            r.set_ah(0x00);  // keyboard BIOS: wait for a keystroke
            int86(0x16, r);
            bool broken = r.al() == 0x03 || r.ax == 0x0000;
            if (broken) out("^C");
            out("\r\n");
            if (broken) return false;
            on_page = 0;
        }
        out_line(line);
        ++on_page;
    }
    return true;
}

// The lines of the listing a DIR command line asks for; `error` when they
// end in an error message; `pause` when the listing is to be paged.
std::vector<std::string> listing_of(const CommandLine& line, bool& error, bool& pause) {
    std::vector<std::string> lines;
    DirRequest req;
    std::string message;
    error = true;
    if (!read_dir_request(line, req, message)) return {message};
    pause = req.pause;

    if (!is_directory(req.dir)) {
        volume_lines(absolute_path("."), lines);
        lines.push_back("");
        lines.push_back("Path not found");
        return lines;
    }
    volume_lines(req.dir, lines);
    lines.push_back(" Directory of " + dos_path_of(req.dir));
    lines.push_back("");
    std::vector<Entry> entries;
    if (!read_entries(req, entries)) {
        lines.push_back("Access denied");
        return lines;
    }
    if (entries.empty()) {
        lines.push_back("File not found");
        return lines;
    }
    uint64_t files = 0, bytes = 0;
    for (const auto& e : entries) {
        if (e.directory) continue;
        ++files;
        bytes += e.size;
    }
    if (req.wide) {
        wide_lines(entries, lines);
    } else {
        for (const auto& e : entries) long_lines(e, lines);
    }
    lines.push_back(right(with_separators(files), 7) + " file(s)" +
                    right(with_separators(bytes), 13) + " bytes");
    lines.push_back(right(with_separators(bytes_free(req.dir)), 28) + " bytes free");
    error = false;
    return lines;
}

// ---------------------------------------------------------------- TYPE

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

// Why a file cannot be typed, in DOS's words.
std::string type_refusal(int error, const std::string& host, const std::string& shown) {
    if (error == EISDIR || error == EACCES || error == EPERM) return "Access denied - " + shown;
    if (error == ENOENT && !is_directory(parent_of(absolute_path(host)))) {
        return "Path not found - " + shown;
    }
    if (error == ENOTDIR) return "Path not found - " + shown;
    return "File not found - " + shown;
}

}  // namespace

// ---------------------------------------------------------------- the command line

CommandLine parse_command_line(std::string_view line) {
    CommandLine cl;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return cl;
    size_t end = line.find_first_of(" \t/\";,=", at);
    if (end == std::string_view::npos) end = line.size();
    cl.name.assign(line.substr(at, end - at));
    cl.rest.assign(line.substr(end));

    std::string word;
    bool in_word = false, in_quotes = false, quoted = false;
    for (char c : cl.rest) {
        if (c == '"') {
            in_quotes = !in_quotes;
            in_word = quoted = true;
        } else if ((c == ' ' || c == '\t') && !in_quotes) {
            if (in_word) {
                cl.words.push_back(word);
                cl.quoted.push_back(quoted);
            }
            word.clear();
            in_word = quoted = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) {
        cl.words.push_back(word);
        cl.quoted.push_back(quoted);
    }
    return cl;
}

std::vector<std::string> dir_listing(const CommandLine& line, bool& error) {
    bool pause = false;
    return listing_of(line, error, pause);
}

int dir_command(const CommandLine& line) {
    bool error = false, pause = false;
    std::vector<std::string> lines = listing_of(line, error, pause);
    bool finished = write_paged(lines, pause);
    return error || !finished ? 1 : 0;
}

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
    std::string shown = shown_name(name), host, error;
    if (!host_path_of(name, host, error)) {
        out_line(error);
        return 1;
    }
    if (!host.empty() && host.back() != '/') {
        std::string full = absolute_path(host);
        host = parent_of(full) + (parent_of(full) == "/" ? "" : "/") +
               resolve_case(parent_of(full), last_part_of(full));
    }
    // Non-blocking open, so a FIFO cannot hold the interpreter; only regular
    // files are typed (a device could stream for ever).
    FdCloser file{host.empty() ? -1 : open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    int open_error = host.empty() ? ENOENT : errno;
    struct stat st {};
    if (file.fd >= 0 && fstat(file.fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        open_error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        close(file.fd);
        file.fd = -1;
    }
    if (file.fd < 0) {
        out_line(type_refusal(open_error, host, shown));
        return 1;
    }
    fcntl(file.fd, F_SETFL, fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);

    std::array<char, 64 * 1024> chunk;
    Presenter presenter;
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

// ---------------------------------------------------------------- the interpreter

int run_command(const char* command_line) {
    if (command_line == nullptr) return 1;  // an interpreter is there
    std::string_view text(command_line);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return 0;
    CommandLine line = parse_command_line(text);
    if (same_ignoring_case(line.name, "dir")) return dir_command(line);
    if (same_ignoring_case(line.name, "type")) return type_command(line);
    return shell_command(command_line);
}

}  // namespace vyx::pc
