// The screen the terminal tests draw: every character with every attribute
// somewhere, the two not tied to each other.
#pragma once
#include <cstdint>

namespace vyx::testing {

inline uint16_t pattern_cell(int index, int variant = 0) {
    auto ch = static_cast<uint8_t>(index + variant * 3);
    auto attr = static_cast<uint8_t>(index / 256 * 37 + index * 3 + variant * 101);
    return static_cast<uint16_t>(attr << 8 | ch);
}

}  // namespace vyx::testing
