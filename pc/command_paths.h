// The command interpreter's shared rules (pc/command.h): its console
// output, case folding, host names as code page 437 shows them, and the path
// rules that map a DOS path onto the host's files. Used by DIR
// (command_dir.cpp), TYPE (command_type.cpp), the shell runner
// (command_shell.cpp) and the interpreter itself (command.cpp).
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace vyx::pc::interpreter {

// ---------------------------------------------------------------- console output

void out(std::string_view text);

void out_line(std::string_view text);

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

// ---------------------------------------------------------------- case

char fold(char c);

std::string upper(std::string_view s);

bool same_ignoring_case(std::string_view a, std::string_view b);

// ---------------------------------------------------------------- code page 437

// A character of a host name as code page 437 shows it: ASCII as itself,
// any other character by its glyph among 80h-FFh, '?' when it has none.
char cp437_of(uint32_t code_point);

// A host name as the listing and the messages show it: code page 437, and
// no control character that would move the cursor or ring the bell.
std::string shown_name(std::string_view host_name);

// ---------------------------------------------------------------- paths

// A DOS-style path from a command's argument, as a host path: an optional
// drive C: (the only drive), backslashes or slashes between the parts.
// Returns false with the DOS message when the drive is not C.
bool host_path_of(std::string_view arg, std::string& path, std::string& error);

// The absolute form of a host path, with "." and ".." worked out by name.
std::string absolute_path(const std::string& path);

// How the listing names a host directory: C:\ for the host's root.
std::string dos_path_of(const std::string& absolute);

std::string parent_of(const std::string& absolute);

std::string last_part_of(const std::string& absolute);

bool is_directory(const std::string& path);

bool exists(const std::string& path);

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The one name in `dir` that equals `name` but for case, when the exact
// name is absent (DOS names are not case sensitive); else `name` itself.
std::string resolve_case(const std::string& dir, const std::string& name);

// ---------------------------------------------------------------- files

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace vyx::pc::interpreter
