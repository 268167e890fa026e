// The PC's timer: the BIOS tick count in the data area, timer channel 2
// (ports 42h and 43h) and the system control port 61h.
//
// Everything here is derived from the PC clock rather than stepped by an
// interrupt: the tick count from the time of day, the channel 2 count from
// the moment it was loaded. A program that reads either is polling, so every
// read reports a poll with the time at which its answer next changes.
#include <algorithm>
#include <cstdint>

#include "pc/machine.h"
#include "pc/machine_state.h"
#include "pc/memory.h"
#include "pc/services.h"

namespace vyx::pc {

namespace {

// ---------------------------------------------------------------- clock arithmetic

// The timer's input clock: 1.193182 MHz.
constexpr uint64_t PIT_HZ = 1'193'182;
// Channel 0 divides it by 65536 for the BIOS tick: 18.2065 ticks a second.
constexpr uint64_t TICK_CLOCKS = 65536;
// The BIOS sets the count back to 0 once it reaches this (a day's ticks).
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr uint64_t DAY_NS = 24ull * 3600 * NS_PER_SECOND;

// Whole timer clocks in `ns` nanoseconds (floor), without overflow.
constexpr uint64_t clocks_in(uint64_t ns) {
    return ns / NS_PER_SECOND * PIT_HZ + ns % NS_PER_SECOND * PIT_HZ / NS_PER_SECOND;
}
// The first nanosecond at which `clocks` whole clocks have passed (ceiling).
constexpr uint64_t ns_for_clocks(uint64_t clocks) {
    return clocks / PIT_HZ * NS_PER_SECOND + (clocks % PIT_HZ * NS_PER_SECOND + PIT_HZ - 1) / PIT_HZ;
}
static_assert(clocks_in(NS_PER_SECOND) == PIT_HZ);
static_assert(clocks_in(ns_for_clocks(12345)) == 12345);
static_assert(clocks_in(ns_for_clocks(12345) - 1) == 12344);
// The clamp below only ever holds back the last fraction of a day.
static_assert(clocks_in(DAY_NS) / TICK_CLOCKS >= TICKS_PER_DAY);
static_assert(clocks_in(DAY_NS) / TICK_CLOCKS < TICKS_PER_DAY + 4);

// ---------------------------------------------------------------- BIOS tick count

// Physical addresses of the count and the midnight flag, written directly so
// that bringing them up to date is not program activity.
constexpr uint32_t TICKS_LINEAR = bda::SEGMENT * 16u + bda::TICKS;
constexpr uint32_t MIDNIGHT_LINEAR = bda::SEGMENT * 16u + bda::MIDNIGHT;

struct TickState {
    uint64_t day = 0;          // days since the clock's midnight, at the last update
    uint32_t last_seen = 0;    // the count the program saw at its last read
};
TickState ticks;

// Nanoseconds since the midnight before power-on, at host time `now`.
uint64_t clock_ns(uint64_t now) { return machine().config.start_time_of_day_ns + now; }

// The count at a time of day: ticks since midnight at the timer's rate. The
// day is a little longer than 1800B0h whole ticks; the count holds at its
// last value for that fraction, so it goes back to 0 exactly at midnight.
uint32_t count_at(uint64_t time_of_day) {
    uint64_t n = clocks_in(time_of_day) / TICK_CLOCKS;
    return static_cast<uint32_t>(std::min<uint64_t>(n, TICKS_PER_DAY - 1));
}

void store_count(uint32_t count) {
    uint8_t* ram = machine().ram.data();
    for (int i = 0; i < 4; ++i) ram[TICKS_LINEAR + i] = static_cast<uint8_t>(count >> (8 * i));
}

// Brings the count and the midnight flag up to date; returns the count.
uint32_t update_ticks() {
    uint64_t t = clock_ns(now_ns());
    uint64_t day = t / DAY_NS;
    uint32_t count = count_at(t % DAY_NS);
    if (day != ticks.day) {
        ticks.day = day;
        machine().ram[MIDNIGHT_LINEAR] = 1;  // the count has passed midnight
    }
    store_count(count);
    return count;
}

// A program reads the count: up to date first, then the read is a poll.
void tick_read() {
    uint32_t count = update_ticks();
    bool changed = count != ticks.last_seen;
    ticks.last_seen = count;
    poll(POLL_TICKS, changed);
}

// When the count next changes: the next tick, or midnight after the last one.
uint64_t next_tick(uint64_t now) {
    uint64_t t = clock_ns(now);
    uint64_t day_start = t - t % DAY_NS;
    uint32_t count = count_at(t % DAY_NS);
    uint64_t at = count + 1 < TICKS_PER_DAY ? day_start + ns_for_clocks((count + 1) * TICK_CLOCKS)
                                            : day_start + DAY_NS;
    return at - machine().config.start_time_of_day_ns;
}

// ---------------------------------------------------------------- timer channel 2

constexpr uint16_t PORT_COUNTER_2 = 0x42;
constexpr uint16_t PORT_CONTROL = 0x43;
constexpr uint16_t PORT_SYSTEM_CONTROL = 0x61;

// Control word fields (port 43h).
constexpr uint8_t SELECT_SHIFT = 6, SELECT_COUNTER_2 = 2;
constexpr uint8_t ACCESS_SHIFT = 4, ACCESS_LATCH = 0, ACCESS_LOW = 1, ACCESS_HIGH = 2, ACCESS_BOTH = 3;
constexpr uint8_t MODE_SHIFT = 1, MODE_MASK = 7, MODE_SQUARE_WAVE = 3;

// Port 61h bits.
constexpr uint8_t GATE_2 = 0x01;      // timer 2 counts
[[maybe_unused]] constexpr uint8_t SPEAKER = 0x02;  // timer 2's output drives the speaker (no sound is made)
constexpr uint8_t REFRESH = 0x10;     // toggles with every memory refresh request
constexpr uint8_t OUTPUT_2 = 0x20;    // timer 2's output level
constexpr uint8_t WRITABLE_61 = 0x0F; // bits a program sets; the rest are status
// Memory refresh requests come every 18 timer clocks (about 15 microseconds).
constexpr uint64_t REFRESH_CLOCKS = 18;

// A reading at or below this value is what a short pause waits for.
constexpr unsigned LOW_COUNT = 7;

struct Channel2 {
    uint8_t access = ACCESS_BOTH;
    uint8_t mode = MODE_SQUARE_WAVE;
    uint32_t divisor = 0x10000;
    bool loaded = false;         // a complete divisor has been written since the control word
    bool write_high = false;     // the next divisor byte written is the high byte
    uint8_t low_written = 0;
    bool read_high = false;      // the next count byte read is the high byte
    uint16_t reading = 0;        // the count taken by the low-byte read of a pair
    bool latched = false;        // a latch command holds `latch` for the next reads
    bool latch_high = false;
    uint16_t latch = 0;
    bool counting = false;       // loaded and gated on
    uint64_t start_ns = 0;       // when counting began
    uint16_t held = 0;           // the count while not counting
    uint64_t deadline = NEVER;   // the last idle deadline given for it
    uint8_t port61 = 0;          // the bits a program wrote to port 61h
};
Channel2 timer2;

// The count `clocks` clocks after counting began. In mode 3 the counter
// steps by 2 from the divisor (rounded down to even) and reloads every half
// period; an odd divisor gives a first half one clock longer. Other modes
// step by 1 and reload once a period.
unsigned count_after(uint64_t clocks) {
    uint32_t n = std::max<uint32_t>(timer2.divisor, 2);
    uint32_t phase = static_cast<uint32_t>(clocks % n);
    if (timer2.mode != MODE_SQUARE_WAVE) return n - phase;
    uint32_t first_half = (n + 1) / 2;
    uint32_t j = phase < first_half ? phase : phase - first_half;
    return (n & ~1u) - 2 * j;
}

// Clocks from a phase in the period to the next clock at which the count is
// LOW_COUNT or below (0 when it is now).
uint64_t clocks_to_low(uint64_t clocks) {
    uint32_t n = std::max<uint32_t>(timer2.divisor, 2);
    uint32_t phase = static_cast<uint32_t>(clocks % n);
    if (timer2.mode != MODE_SQUARE_WAVE) {
        uint32_t from = n > LOW_COUNT ? n - LOW_COUNT : 0;
        return phase >= from ? 0 : from - phase;
    }
    uint32_t first_half = (n + 1) / 2;
    uint32_t j = phase < first_half ? phase : phase - first_half;
    uint32_t even = n & ~1u;
    uint32_t from = even > LOW_COUNT ? (even - LOW_COUNT + 1) / 2 : 0;
    return j >= from ? 0 : from - j;
}

uint16_t live_count(uint64_t now) {
    if (!timer2.counting) return timer2.held;
    return static_cast<uint16_t>(count_after(clocks_in(now - timer2.start_ns)));
}

bool output_high(uint64_t now) {
    if (!timer2.counting) return true;
    uint32_t n = std::max<uint32_t>(timer2.divisor, 2);
    uint64_t phase = clocks_in(now - timer2.start_ns) % n;
    return timer2.mode != MODE_SQUARE_WAVE || phase < (n + 1) / 2;
}

void start_counting() {
    timer2.counting = timer2.loaded && (timer2.port61 & GATE_2);
    timer2.start_ns = now_ns();
}

void stop_counting() {
    timer2.held = live_count(now_ns());
    timer2.counting = false;
}

uint64_t next_low_count(uint64_t now) {
    if (!timer2.counting) return NEVER;
    uint64_t clocks = clocks_in(now - timer2.start_ns);
    uint64_t wait = clocks_to_low(clocks);
    timer2.deadline = wait == 0 ? now : timer2.start_ns + ns_for_clocks(clocks + wait);
    return timer2.deadline;
}

void write_control(uint8_t value) {
    if ((value >> SELECT_SHIFT) != SELECT_COUNTER_2) return;  // only channel 2 is the program's
    uint8_t access = (value >> ACCESS_SHIFT) & 3;
    if (access == ACCESS_LATCH) {
        if (!timer2.latched) {
            timer2.latch = live_count(now_ns());
            timer2.latched = true;
            timer2.latch_high = false;
        }
        return;
    }
    stop_counting();
    timer2.access = access;
    timer2.mode = (value >> MODE_SHIFT) & MODE_MASK;
    if (timer2.mode > 5) timer2.mode -= 4;  // modes 6 and 7 are 2 and 3
    timer2.loaded = false;
    timer2.write_high = false;
    timer2.read_high = false;
    timer2.latched = false;
}

void load_divisor(uint32_t value) {
    timer2.divisor = value == 0 ? 0x10000 : value;
    timer2.loaded = true;
    start_counting();
}

void write_counter(uint8_t value) {
    switch (timer2.access) {
        case ACCESS_LOW: load_divisor(value); break;
        case ACCESS_HIGH: load_divisor(uint32_t(value) << 8); break;
        default:
            if (!timer2.write_high) {
                timer2.low_written = value;
                timer2.write_high = true;
            } else {
                timer2.write_high = false;
                load_divisor(timer2.low_written | (uint32_t(value) << 8));
            }
    }
}

// A reading of the running count: one poll per reading. With low-then-high
// access the pair is one reading, taken when the low byte is read, so an
// idle wait can only fall between readings. Each port read costs the host's
// poll time (1 microsecond headless, about an ISA port read), so a reading
// takes about as long as on a PC and a pause of n readings at 7 or below
// lasts about as long as there. A reading whose poll ended an
// idle wait for this channel is the one taken at the deadline: the program
// kept reading all along, and that is the reading that found the low count.
uint16_t take_reading() {
    uint64_t before = now_ns();
    uint64_t idles = stats().idle_waits;
    bool low = live_count(before) <= LOW_COUNT;
    poll(POLL_TIMER, low);
    uint64_t at = now_ns();
    if (stats().idle_waits != idles && timer2.deadline != NEVER && timer2.deadline >= before)
        at = std::min(at, timer2.deadline);
    return live_count(at);
}

uint8_t read_counter(uint16_t) {
    if (timer2.latched) {
        uint16_t v = timer2.latch;
        bool high = timer2.latch_high;
        timer2.latch_high = !high;
        if (high || timer2.access != ACCESS_BOTH) timer2.latched = false;
        return static_cast<uint8_t>(high || timer2.access == ACCESS_HIGH ? v >> 8 : v);
    }
    switch (timer2.access) {
        case ACCESS_LOW: return static_cast<uint8_t>(take_reading());
        case ACCESS_HIGH: return static_cast<uint8_t>(take_reading() >> 8);
        default:
            if (timer2.read_high) {
                // The second port read of the pair takes a port read's time
                // too, but is not a poll of its own.
                host().on_poll();
                timer2.read_high = false;
                return static_cast<uint8_t>(timer2.reading >> 8);
            }
            timer2.reading = take_reading();
            timer2.read_high = true;
            return static_cast<uint8_t>(timer2.reading);
    }
}

uint8_t read_port_61(uint16_t) {
    uint64_t now = now_ns();
    uint8_t v = timer2.port61 & WRITABLE_61;
    if ((clocks_in(now) / REFRESH_CLOCKS) & 1) v |= REFRESH;
    if (output_high(now)) v |= OUTPUT_2;
    return v;
}

void write_port_61(uint16_t, uint8_t value) {
    bool was_gated = timer2.port61 & GATE_2;
    timer2.port61 = value & WRITABLE_61;
    bool gated = timer2.port61 & GATE_2;
    if (gated && !was_gated) start_counting();  // a rising gate restarts the count
    if (!gated && was_gated) stop_counting();
}

void write_port(uint16_t port, uint8_t value) {
    if (port == PORT_CONTROL) write_control(value);
    else write_counter(value);
}

}  // namespace

void install_timer() {
    ticks = {};
    ticks.day = clock_ns(now_ns()) / DAY_NS;
    ticks.last_seen = update_ticks();
    machine().ram[MIDNIGHT_LINEAR] = 0;
    set_tick_read_hook(tick_read);
    set_next_event(POLL_TICKS, next_tick);

    timer2 = {};
    register_port(PORT_COUNTER_2, read_counter, write_port);
    register_port(PORT_CONTROL, nullptr, write_port);
    register_port(PORT_SYSTEM_CONTROL, read_port_61, write_port_61);
    set_next_event(POLL_TIMER, next_low_count);
}

}  // namespace vyx::pc
