// The host machine's clock that never steps back, in nanoseconds: what the
// hosts that run the PC in real time count its time from.
#pragma once

#include <time.h>

#include <cstdint>

#include "pc/machine.h"

namespace vyx::host {

inline uint64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * pc::NS_PER_SECOND + static_cast<uint64_t>(ts.tv_nsec);
}

}  // namespace vyx::host
