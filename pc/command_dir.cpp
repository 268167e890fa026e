// DIR: the listing of a folder of the host, as DOS lists it.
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

}  // namespace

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

}  // namespace vyx::pc
