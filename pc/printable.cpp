/*
 * Builds bounded message text from raw bytes; the limit counts input bytes, so escaping can make
 * the result about four times as long.
 */
#include "pc/printable.h"

#include <cstdio>

namespace vyx::pc {

std::string printable(std::string_view value, size_t max) {
    std::string out;
    const size_t shown = value.size() > max ? max : value.size();
    out.reserve(shown + 16);
    for (size_t i = 0; i < shown; ++i) {
        // Unsigned, or byte 0xE9 would be negative where char is signed and print sign-extended,
        // not as \xE9.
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

std::string cut(std::string_view value, size_t max) {
    if (value.size() <= max) return std::string(value);
    // With max 200, 205 bytes end in "... (5 more bytes)".
    return std::string(value.substr(0, max)) + "... (" + std::to_string(value.size() - max) + " more bytes)";
}

std::string printable(const char* value, size_t max) {
    // Null is tested first because a string_view must not be built from it.
    return value == nullptr ? std::string("(none)") : printable(std::string_view(value), max);
}

}  // namespace vyx::pc
