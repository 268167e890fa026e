// The screen layer's tests: the shared screen reader (tests/support/screen.h)
// and snapshots of memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "tests/support/session.h"
#include "tests/support/screen.h"
#include "video/vm.h"
#include "vyx.h"

namespace vyx::testing {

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
