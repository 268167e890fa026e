// The machine's counters: what the PC has been asked to do since power-on
// (or since reset_stats), for the tests, the benchmarks and the hosts.
#pragma once
#include <array>
#include <cstdint>

namespace vyx::pc {

struct Stats {
    uint64_t polls = 0;
    uint64_t idle_waits = 0;
    uint64_t cells_read = 0;     // words read from video memory by bulk moves
    uint64_t cells_written = 0;  // words written to video memory by bulk moves
    uint64_t stray_writes = 0;   // writes to ROM or unmapped addresses
    uint64_t retrace_waits = 0;  // vertical retraces a program waited for at port 3DAh
    std::array<std::array<uint32_t, 256>, 256> int86_calls{};  // [interrupt][AH]
    std::array<uint32_t, 0x10000> port_writes{};               // writes per port
};

// The one machine's counters (pc::stats() gives them, powering the machine
// on); the PC's own short ways count straight into them.
extern Stats machine_stats;

}  // namespace vyx::pc
