// The command interpreter's shared rules: see command_paths.h.
#include "pc/command_paths.h"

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

#include "pc/command.h"
#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"


namespace vyx::pc::interpreter {

void out(std::string_view text) {
    for (char c : text) console_write(static_cast<uint8_t>(c));
}

void out_line(std::string_view text) {
    out(text);
    out("\r\n");
}
// Only ASCII a to z change, so the bytes of a UTF-8 name pass through intact; accented letters
// that differ in case therefore do not match.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = fold(c);
    return u;
}

bool same_ignoring_case(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

char cp437_of(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<char>(code_point);
    const int b = cp437_high_byte(static_cast<char32_t>(code_point));
    return b >= 0 ? static_cast<char>(b) : '?';
}

std::string shown_name(std::string_view host_name) {
    std::string shown;
    Utf8ToCp437 conv;
    conv.feed(host_name, shown);
    // Flushes a sequence cut off at the end of the name, which the converter would otherwise keep
    // back.
    conv.finish(shown);
    for (char& c : shown) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return shown;
}
bool host_path_of(std::string_view arg, std::string& path, std::string& error) {
    // C:\GAMES\A.TXT becomes /GAMES/A.TXT; C:A.TXT becomes A.TXT, relative to the host's current
    // directory, and a bare C: gives an empty path that callers must handle.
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

std::string absolute_path(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char buf[4096];
        std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
        full = cwd + "/" + full;
    }
    // A stack of parts: /a/./b/../c leaves a and c, giving /a/c. A .. at the root has nothing to
    // pop and is dropped, and doubled or trailing slashes vanish as empty parts. No symbolic link
    // is consulted.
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

std::string dos_path_of(const std::string& absolute) {
    std::string dos = "C:" + shown_name(absolute);
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

std::string parent_of(const std::string& absolute) {
    size_t slash = absolute.rfind('/');
    // Both /a and / give /, so taking parents repeatedly stops at the root.
    return slash == 0 || slash == std::string::npos ? "/" : absolute.substr(0, slash);
}

std::string last_part_of(const std::string& absolute) {
    // Without a slash rfind gives npos, which wraps to 0 when 1 is added, so a bare name comes
    // back whole; / gives an empty string.
    return absolute.substr(absolute.rfind('/') + 1);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts, while is_directory
    // above follows them.
    return lstat(path.c_str(), &st) == 0;
}

std::string resolve_case(const std::string& dir, const std::string& name) {
    if (exists(dir + "/" + name)) return name;
    DirHandle d(opendir(dir.c_str()));
    // A directory that cannot be opened leaves the name as given, so that a later open can report
    // the error.
    if (!d) return name;
    std::string found;
    while (dirent* e = readdir(d.get())) {
        if (!same_ignoring_case(e->d_name, name)) continue;
        if (!found.empty()) return name;  // ambiguous: leave it to the exact name
        found = e->d_name;
    }
    return found.empty() ? name : found;
}

}  // namespace vyx::pc::interpreter
