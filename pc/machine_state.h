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
// machine_ram, machine_on, machine_video and machine_active: pc/memory.h.
extern std::array<PortIn, 0x10000> machine_port_in;
extern std::array<PortOut, 0x10000> machine_port_out;
// machine_stats: pc/stats.h.

struct Machine {
    bool& on = machine_on;
    Host* host = nullptr;
    Config config;

    std::array<uint8_t, MEMORY_SIZE>& ram = machine_ram;  // conventional memory and the ROM area
    std::vector<uint8_t> vram;               // the adapter's video memory (machine_video.memory)
    uint32_t& video_base = machine_video.base;
    uint32_t& video_size = machine_video.size;
    bool& video_dirty = machine_video.dirty;  // set by writes, folded into the generation
    uint64_t video_generation = 0;
    // Once the program holds a plain pointer into video memory (vyx/dos.h's
    // MK_FP), its stores through it reach no code of the PC: video memory is
    // compared with this copy of it at each poll and whenever a host asks
    // for the generation, and a difference counts as a write.
    bool direct_video = false;
    std::vector<uint8_t> video_shadow;

    std::vector<Handler> handlers;
    std::array<PortIn, 0x10000>& port_in = machine_port_in;
    std::array<PortOut, 0x10000>& port_out = machine_port_out;
    bool interrupts = true;

    // Idle accounting: a run of unchanged polls with nothing else between.
    bool& active = machine_active;
    unsigned idle_run = 0;
    unsigned idle_kinds = 0;
    bool progressed = true;        // a changed poll or activity since the last idle point
    uint64_t quiet_since_ns = 0;   // the first idle point after the last progress
    std::array<NextEvent, 5> next_event{};

    void (*tick_read_hook)() = nullptr;
    // The scan code of an extended key whose 0 getch (vyx/dos.h) has given,
    // for its next call; -1 when there is none.
    int getch_pending = -1;
    std::vector<void (*)()> exit_routines;
    Stats& stats = machine_stats;
};

// The one machine. Powers on with the default host at first use.
extern Machine the_machine;
inline Machine& machine() {
    if (!machine_on) [[unlikely]]
        ensure_powered();
    return the_machine;
}

// A plain pointer to the byte at `p`, for a program that reads and writes
// the PC's memory as a DOS program does (vyx/dos.h): into conventional
// memory, the ROM area, or video memory (which from then on is watched for
// stores through it: sync_direct_video). Pointer arithmetic on it goes on
// linearly, as with a huge pointer.
uint8_t* direct_address(FarPtr p);
// The far address of the byte a pointer of direct_address points at: the
// vector table as 0000h, the BIOS data area as 0040h, the segment prefix as
// its segment, video memory as the adapter's segment, anything else
// paragraph-normalised (offset 0-15). False for a pointer elsewhere.
bool far_address_of(const void* host, FarPtr& out);
// Folds stores made through direct pointers into video memory into the
// video generation (no-op until one is handed out).
void sync_direct_video(Machine& m);

// Frees every far_alloc block (power-on).
void reset_far_heap();

// Polls in a row that make the program idle.
constexpr unsigned IDLE_THRESHOLD = 3;

}  // namespace vyx::pc
