#include "host/terminal/terminfo.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <curses.h>
#include <term.h>

namespace vyx::host::terminfo {

bool setup(int fd) {
    int error = 0;
    return setupterm(nullptr, fd, &error) == OK;
}

void release() {
    if (TERMINAL* t = set_curterm(nullptr); t != nullptr) del_curterm(t);
}

bool flag(const char* name) { return tigetflag(name) == 1; }

int number(const char* name) {
    const int n = tigetnum(name);
    return n >= 0 ? n : -1;
}

std::string with_parameters(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    const char* s = tiparm(capability.c_str(), first, second);
    return s != nullptr ? s : "";
}

std::string capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

std::string with_parameter_by_tiparm(const std::string& capability, int value) {
    if (capability.empty()) return {};
    const char* s = tiparm(capability.c_str(), value);
    return s != nullptr ? s : "";
}

namespace {

// xterm's 256-colour templates: 0-7 and 8-15 as the short codes, the rest
// as an index of the 256.
struct ColourTemplate {
    const char* text;
    const char* low;      // before 0-7
    const char* bright;   // before 8-15, counted from 0
    const char* indexed;  // before the index
};
constexpr ColourTemplate COLOUR_TEMPLATES[] = {
    {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", "\033[3", "\033[9",
     "\033[38;5;"},
    {"\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m", "\033[4", "\033[10",
     "\033[48;5;"},
};

}  // namespace

std::string with_parameter(const std::string& capability, int value) {
    // tiparm reads its template afresh at every call: the templates nearly
    // every terminal's colours use are filled in here, with the same bytes.
    // Text, the parameter in decimal, text: as printf would.
    if (const size_t at = capability.find("%p1%d");
        at != std::string::npos && capability.find('%') == at &&
        capability.find('%', at + 5) == std::string::npos)
        return capability.substr(0, at) + std::to_string(value) + capability.substr(at + 5);
    if (value >= 0)
        for (const ColourTemplate& t : COLOUR_TEMPLATES)
            if (capability == t.text) {
                if (value < 8) return t.low + std::to_string(value) + "m";
                if (value < 16) return t.bright + std::to_string(value - 8) + "m";
                return t.indexed + std::to_string(value) + "m";
            }
    return with_parameter_by_tiparm(capability, value);
}

bool shift_from_f11(const std::string& type) {
    return type.compare(0, 4, "rxvt") == 0 || type.compare(0, 5, "linux") == 0;
}

std::vector<KeySequence> key_sequences_by_name(const std::string& type) {
    std::vector<KeySequence> keys;
    const bool f11 = shift_from_f11(type);
    for (const TerminfoKey& k : terminfo_keys(f11)) {
        std::string bytes = capability(k.name);
        if (bytes.size() < 2 || bytes[0] != '\033') continue;
        keys.push_back({std::move(bytes), k.word, k.mods});
    }
    return keys;
}

std::vector<KeySequence> key_sequences(const std::string& type) {
    // Asking for each of the table's names in turn costs a search of the
    // terminal's names each (the extended ones one by one). The terminal's
    // own strings are walked once instead, and each that could be a key
    // (a name of a key, a value starting with Esc) is looked up in the
    // table; the result keeps the table's order.
    // The terminal's table is read as term.h's own capability macros read
    // it (CUR: the terminal seen as its TERMTYPE).
    const TERMTYPE* t = reinterpret_cast<const TERMTYPE*>(cur_term);
    if (t == nullptr || t->Strings == nullptr || t->num_Strings < t->ext_Strings ||
        t->num_Strings - t->ext_Strings != STRCOUNT ||
        (t->ext_Strings > 0 && t->ext_Names == nullptr))
        return key_sequences_by_name(type);

    const std::vector<TerminfoKey> table = terminfo_keys(shift_from_f11(type));
    constexpr size_t SLOTS = 512;
    if (table.size() >= SLOTS / 2) return key_sequences_by_name(type);
    // The table's names, at most seven letters, as eight-byte numbers in a
    // small open hash: slot + 1 of each, 0 for an empty slot.
    static_assert(sizeof(TerminfoKey::name) == sizeof(uint64_t));
    uint64_t names[SLOTS];
    uint16_t index[SLOTS] = {};
    auto slot_of = [](uint64_t name) { return static_cast<size_t>((name * 0x9E3779B97F4A7C15u) >> 55); };
    for (size_t i = 0; i < table.size(); ++i) {
        uint64_t name;
        std::memcpy(&name, table[i].name, sizeof name);
        size_t at = slot_of(name);
        while (index[at] != 0 && names[at] != name) at = (at + 1) % SLOTS;
        if (index[at] == 0) {
            names[at] = name;
            index[at] = static_cast<uint16_t>(i + 1);
        }
    }
    std::vector<const char*> found(table.size(), nullptr);
    auto consider = [&](const char* name, const char* value) {
        if (name == nullptr || name[0] != 'k' || value == nullptr ||
            value == reinterpret_cast<const char*>(-1) || value[0] != '\033' || value[1] == 0)
            return;
        uint64_t packed = 0;
        const size_t n = strnlen(name, sizeof packed);
        if (n == sizeof packed) return;  // longer than any of the table's
        std::memcpy(&packed, name, n);
        for (size_t at = slot_of(packed); index[at] != 0; at = (at + 1) % SLOTS)
            if (names[at] == packed) {
                found[index[at] - 1u] = value;
                return;
            }
    };
    for (size_t i = 0; i < STRCOUNT; ++i) consider(strnames[i], t->Strings[i]);
    const size_t first_name = size_t{t->ext_Booleans} + t->ext_Numbers;
    for (size_t j = 0; j < t->ext_Strings; ++j)
        consider(t->ext_Names[first_name + j], t->Strings[STRCOUNT + j]);

    std::vector<KeySequence> keys;
    keys.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        if (found[i] != nullptr) keys.push_back({found[i], table[i].word, table[i].mods});
    return keys;
}

namespace {

std::vector<KeySequence> keys_of(const std::string& type,
                                 std::vector<KeySequence> (*read)(const std::string&)) {
    int error = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(type.c_str(), STDERR_FILENO, &error) != OK) return {};
    std::vector<KeySequence> keys = read(type);
    TERMINAL* probe = set_curterm(saved);
    del_curterm(probe);
    return keys;
}

}  // namespace

std::vector<KeySequence> key_sequences_of(const std::string& type) {
    return keys_of(type, key_sequences);
}

std::vector<KeySequence> key_sequences_by_name_of(const std::string& type) {
    return keys_of(type, key_sequences_by_name);
}

}  // namespace vyx::host::terminfo
