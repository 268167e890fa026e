// The two busy-wait delays: BIOS timer ticks, and a pause of timer channel 2
// periods with the speaker kept silent.
#include "video/delay.h"

#include <cstdint>

#include "pc/machine.h"
#include "pc/memory.h"

namespace vyx {

namespace {

constexpr pc::FarPtr TICK_COUNT = pc::bda::at(pc::bda::TICKS);
// The day length the midnight correction uses. It is 26 ticks longer than
// the 1800B0h ticks after which the BIOS sets the count back to 0, so a
// delay that runs over midnight ends up to 26 ticks early.
constexpr int32_t DAY_TICKS = 0x1800CA;

constexpr uint16_t PORT_COUNTER_2 = 0x42;
constexpr uint16_t PORT_CONTROL = 0x43;
constexpr uint16_t PORT_SYSTEM_CONTROL = 0x61;
constexpr uint8_t GATE_2 = 0x01;
constexpr uint8_t SPEAKER = 0x02;
// Channel 2, low byte then high byte, mode 3 (square wave), binary.
constexpr uint8_t CHANNEL_2_SQUARE_WAVE = 0xB6;
// 1193 clocks of 1.193182 MHz: about 1000 periods a second.
constexpr uint16_t MILLISECOND_DIVISOR = 0x04A9;
// In mode 3 the count falls to this or below twice a period.
constexpr unsigned LOW_COUNT = 7;

// The count as a signed 32-bit value: a signed high word over an unsigned
// low word.
int32_t read_ticks() { return static_cast<int32_t>(pc::peekd(TICK_COUNT)); }

unsigned read_counter_2() {
    unsigned low = pc::inp(PORT_COUNTER_2);
    unsigned high = pc::inp(PORT_COUNTER_2);
    return low | (high << 8);
}

}  // namespace

void tick_delay(uint16_t ticks) {
    pc::LibraryWait wait;
    int32_t last = read_ticks();
    int32_t target = last + ticks;
    for (;;) {
        int32_t now = read_ticks();
        if (now > target) return;
        if (now < last) {  // the count went back to 0 at midnight
            last = now;
            target -= DAY_TICKS;
        }
    }
}

void pit_delay(int count) {
    pc::LibraryWait wait;
    pc::outp(PORT_SYSTEM_CONTROL, static_cast<uint8_t>(pc::inp(PORT_SYSTEM_CONTROL) | GATE_2));
    pc::outp(PORT_CONTROL, CHANNEL_2_SQUARE_WAVE);
    pc::outp(PORT_COUNTER_2, MILLISECOND_DIVISOR & 0xFF);
    pc::outp(PORT_COUNTER_2, MILLISECOND_DIVISOR >> 8);

    // A count below 1 asks for no pause: the timer is set up and released
    // without a reading, rather than waiting for a hit count never reached.
    for (int hits = 0; hits < count;) {
        if (read_counter_2() <= LOW_COUNT) ++hits;
    }

    pc::outp(PORT_SYSTEM_CONTROL,
             static_cast<uint8_t>(pc::inp(PORT_SYSTEM_CONTROL) & ~(GATE_2 | SPEAKER)));
}

}  // namespace vyx
