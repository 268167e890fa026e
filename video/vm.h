// The screen layer's declarations live in the public header.
#pragma once
#include <cstddef>
#include <cstring>

#include "vyx/video.h"

// The window stack's own screen primitive and copy, not part of the
// application interface.
namespace vyx::detail {

// One block of vm_exchange_runs: `rows` rows of `width` cells from
// `screen` down, each row first copied into `save_into` (when not null),
// then overwritten from `restore_from` (when not null); in both buffers the
// rows lie `stride` cells apart.
struct VmRun {
    pc::FarPtr screen;
    int rows, width, stride;
    cell* save_into;
    const cell* restore_from;
};
// Moves the blocks in order, row by row, paced as one transfer: with
// video.snow 1 a wait before the first row, then before any row once 200
// or more cells have been read or written since (a row both saved and
// restored counts its cells twice).
void vm_exchange_runs(const VmRun* runs, size_t count);

// Copies 17 to 32 cells (a window's usual row) between two buffers that do
// not overlap: four moves that overlap in the middle, no loop.
inline void copy_17_to_32_cells(void* to, const void* from, size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    const size_t bytes = n * 2;
    __builtin_memcpy(d, s, 16);
    __builtin_memcpy(d + 16, s + 16, 16);
    __builtin_memcpy(d + bytes - 32, s + bytes - 32, 16);
    __builtin_memcpy(d + bytes - 16, s + bytes - 16, 16);
}

// Copies `n` cells between two buffers that do not overlap (video memory or
// the windows' own): the short rows of windows as a few wide moves rather
// than a call to the library's general copy.
inline void copy_cells(void* to, const void* from, size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    const size_t bytes = n * 2;
    if (bytes > 64) {
        // Longer rows: the library's copy, which moves them in the widest
        // steps the processor has.
        std::memcpy(d, s, bytes);
    } else if (bytes > 32) {
        copy_17_to_32_cells(d, s, n);
    } else if (bytes >= 16) {
        __builtin_memcpy(d, s, 16);
        __builtin_memcpy(d + bytes - 16, s + bytes - 16, 16);
    } else if (bytes >= 8) {
        __builtin_memcpy(d, s, 8);
        __builtin_memcpy(d + bytes - 8, s + bytes - 8, 8);
    } else if (bytes >= 4) {
        __builtin_memcpy(d, s, 4);
        __builtin_memcpy(d + bytes - 4, s + bytes - 4, 4);
    } else if (bytes == 2) {
        __builtin_memcpy(d, s, 2);
    }
}

}  // namespace vyx::detail
