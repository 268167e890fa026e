#include "host/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace vyx::host::terminfo {

bool usable(const char* type, int fd) {
    int error = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(type, fd, &error) != OK) return false;
    const bool moves = !capability("cup").empty();
    TERMINAL* probe = set_curterm(saved);
    del_curterm(probe);
    return moves;
}

std::string capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

std::string with_parameter(const std::string& capability, int value) {
    if (capability.empty()) return {};
    const char* s = tiparm(capability.c_str(), value);
    return s != nullptr ? s : "";
}

}  // namespace vyx::host::terminfo
