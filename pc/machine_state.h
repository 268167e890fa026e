// The machine's state, shared by the files of the pc layer only.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace vyx::pc {

// The machine's memory and port tables: storage of their own, all zero at
// start, so they lie in the program's zero-filled data and only the pages a
// session uses become resident (the machine itself holds non-zero defaults,
// which would put them in the program image, paged in whole).
extern std::array<uint8_t, MEMORY_SIZE> machine_ram;
extern std::array<PortIn, 0x10000> machine_port_in;
extern std::array<PortOut, 0x10000> machine_port_out;
extern Stats machine_stats;

struct Machine {
    bool on = false;
    Host* host = nullptr;
    Config config;

    std::array<uint8_t, MEMORY_SIZE>& ram = machine_ram;  // conventional memory and the ROM area
    std::vector<uint8_t> vram;               // the adapter's video memory
    uint32_t video_base = 0xB8000;
    uint32_t video_size = 0;
    bool video_dirty = false;                // set by writes, folded into the generation
    uint64_t video_generation = 0;

    std::vector<Handler> handlers;
    std::array<PortIn, 0x10000>& port_in = machine_port_in;
    std::array<PortOut, 0x10000>& port_out = machine_port_out;
    bool interrupts = true;

    // Idle accounting: a run of unchanged polls with nothing else between.
    bool active = false;
    unsigned idle_run = 0;
    unsigned idle_kinds = 0;
    bool progressed = true;        // a changed poll or activity since the last idle point
    uint64_t quiet_since_ns = 0;   // the first idle point after the last progress
    std::array<NextEvent, 5> next_event{};

    void (*tick_read_hook)() = nullptr;
    std::vector<void (*)()> exit_routines;
    Stats& stats = machine_stats;
};

// The one machine. Powers on with the default host at first use.
Machine& machine();

// Frees every far_alloc block (power-on).
void reset_far_heap();

// Polls in a row that make the program idle.
constexpr unsigned IDLE_THRESHOLD = 3;

}  // namespace vyx::pc
