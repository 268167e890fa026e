// Reading the emulated screen back for the screen layer's tests: cells of
// any page by row and column, rows as text, and snapshots of memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "vyx/testing.h"
#include "tests/video/cell_reader.h"
#include "video/vm.h"
#include "vyx.h"

namespace vyx::testing {

inline int char_of(int row, int col, int page = 0) { return cell_of(row, col, page) & 0xFF; }
inline int attr_of(int row, int col, int page = 0) { return cell_of(row, col, page) >> 8; }

// Characters of a row from `from` to `to`, inclusive.
inline std::string row_text(int row, int from, int to, int page = 0) {
    std::string s;
    for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(char_of(row, c, page)));
    return s;
}

// Fills every cell of video memory with a pattern that no write of the
// tests produces, so that any change shows.
inline void paint_background(uint16_t value = 0x7A2E) {
    uint16_t seg = static_cast<uint16_t>(pc::video_base() >> 4);
    pc::fill_words({seg, 0}, value, pc::video_size() / 2);
}

inline std::vector<uint8_t> video_snapshot() {
    return {pc::video_memory(), pc::video_memory() + pc::video_size()};
}

// Conventional memory (the first 640 KiB), which no screen write may touch.
// The tick count is left out: reading it is a poll that may let time pass.
inline std::vector<uint8_t> conventional_snapshot() {
    constexpr uint32_t TICKS_FIRST = 0x46C, TICKS_LAST = 0x470;
    std::vector<uint8_t> bytes(0xA0000);
    for (uint32_t lin = 0; lin < bytes.size(); ++lin) {
        if (lin >= TICKS_FIRST && lin <= TICKS_LAST) continue;
        bytes[lin] = pc::peekb({static_cast<uint16_t>(lin >> 4), static_cast<uint16_t>(lin & 0xF)});
    }
    return bytes;
}

}  // namespace vyx::testing
