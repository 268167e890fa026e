// Outside values (a setting, a file name, a line of a file, a program's
// name) as every message of the library, its hosts and its tools shows them:
// printable ASCII as it is; any other byte (an escape sequence, a line end,
// a bell, NUL, a byte of a multi-byte character, and the backslash itself)
// as \xHH, so that no value can act on the terminal a message goes to; and
// a value longer than `max` bytes cut there, with "..." and how many bytes
// were left out. The text is safe to print as it is and to copy into a
// message of another program.
//
// Header only: every layer uses it, the settings at the bottom too.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vyx::pc {

constexpr size_t PRINTABLE_MAX = 200;

// Only the cut: the first `max` bytes and the mark, bytes as they are (for a
// message that is made here and shown through printable later).
inline std::string cut(std::string_view value, size_t max = PRINTABLE_MAX) {
    if (value.size() <= max) return std::string(value);
    return std::string(value.substr(0, max)) + "... (" + std::to_string(value.size() - max) + " more bytes)";
}

inline std::string printable(std::string_view value, size_t max = PRINTABLE_MAX) {
    std::string out;
    const size_t shown = value.size() > max ? max : value.size();
    out.reserve(shown + 16);
    for (size_t i = 0; i < shown; ++i) {
        const auto b = static_cast<unsigned char>(value[i]);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    if (shown < value.size()) out += "... (" + std::to_string(value.size() - shown) + " more bytes)";
    return out;
}

// A C string (null: "(none)").
inline std::string printable(const char* value, size_t max = PRINTABLE_MAX) {
    return value == nullptr ? std::string("(none)") : printable(std::string_view(value), max);
}
// Without this, a std::string would be ambiguous between the two.
inline std::string printable(const std::string& value, size_t max = PRINTABLE_MAX) {
    return printable(std::string_view(value), max);
}

}  // namespace vyx::pc
