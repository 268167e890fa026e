#include "host/terminal/terminfo.h"

#include <unistd.h>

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

bool shift_from_f11(const std::string& type) {
    return type.compare(0, 4, "rxvt") == 0 || type.compare(0, 5, "linux") == 0;
}

std::vector<KeySequence> key_sequences(const std::string& type) {
    std::vector<KeySequence> keys;
    const bool f11 = shift_from_f11(type);
    for (const TerminfoKey& k : terminfo_keys(f11)) {
        std::string bytes = capability(k.name);
        if (bytes.size() < 2 || bytes[0] != '\033') continue;
        keys.push_back({std::move(bytes), k.word, k.mods});
    }
    return keys;
}

std::vector<KeySequence> key_sequences_of(const std::string& type) {
    int error = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(type.c_str(), STDERR_FILENO, &error) != OK) return {};
    std::vector<KeySequence> keys = key_sequences(type);
    TERMINAL* probe = set_curterm(saved);
    del_curterm(probe);
    return keys;
}

}  // namespace vyx::host::terminfo
