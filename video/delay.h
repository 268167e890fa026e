// Busy-wait delays: BIOS timer ticks, and a short pause timed by timer channel 2.
#pragma once
#include <cstdint>

namespace vyx {

void tick_delay(uint16_t ticks);
void pit_delay(int count);

}  // namespace vyx
