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

// A screen of runs of one cell repeated: on row r the runs are 1 + r % 12
// cells long, in letters, lines, blocks and blanks, each run its own colours.
inline uint16_t runs_cell(int index, int variant = 0) {
    static constexpr uint8_t GLYPHS[] = {'a', 0xC4, 0xDB, ' ', 0xCD, 'Z', 0xB1};
    const int row = index / 80, col = index % 80, length = 1 + (row + variant) % 12;
    const int run = col / length + variant;
    const auto ch = static_cast<uint8_t>(GLYPHS[run % 7]);
    const auto attr = static_cast<uint8_t>((run * 7 + row) & 0x7F);
    return static_cast<uint16_t>(attr << 8 | ch);
}

}  // namespace vyx::testing
