// The real-mode address space of the emulated PC: 1 MiB reached through
// segment:offset far addresses whose offsets wrap inside their segment.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/stats.h"
#include "vyx/base.h"


namespace vyx::pc {

// FarPtr, the real-mode far address, is declared in the public base header.

constexpr uint32_t MEMORY_SIZE = 1u << 20;

// The machine's memory (conventional memory and the ROM area; video memory
// is the adapter's own) and whether the machine is on, for the short way
// of the reads below.
extern std::array<uint8_t, MEMORY_SIZE> machine_ram;
extern bool machine_on;

// The long way of peekb and peekw below: any address, the machine on or off.
[[gnu::cold]] uint8_t peekb_any(FarPtr p);
[[gnu::cold]] uint16_t peekw_any(FarPtr p);

namespace reads {
constexpr uint32_t TICK_FIRST = 0x46C;         // the tick count and the midnight flag,
constexpr uint32_t TICK_LAST = 0x470;          //   which the timer brings up to date when read
constexpr uint32_t VIDEO_AREA_START = 0xA0000; // the end of conventional memory

// Whether `bytes` bytes from linear address `lin` are plain conventional
// memory that no read touches but the reader: below the video area and
// clear of the tick count. Nothing but the bytes themselves is involved in
// such a read (no statistics, no timer), so the short way may take them.
constexpr bool plain(uint32_t lin, uint32_t bytes) {
    // Above the ticks: lin > TICK_LAST and lin + bytes <= VIDEO_AREA_START,
    // as one unsigned compare.
    return lin + bytes <= TICK_FIRST ||
           lin - (TICK_LAST + 1) <= VIDEO_AREA_START - (TICK_LAST + 1) - bytes;
}
}  // namespace reads

// Byte and word access. A word at offset FFFFh takes its high byte from
// offset 0000h of the same segment. Reads of unmapped addresses give FFh;
// writes to ROM or to unmapped addresses (video memory the adapter does not
// have included) are dropped and counted as stray writes.
//
// Most reads are of the BIOS data area and other conventional memory, on a
// machine that is on: those take the bytes as they lie, in line; the rest
// (the tick count, video memory, the ROM area, unmapped addresses, a word
// that wraps its segment, a machine still off) go the long way.
// The byte peekb(p) reads, when it takes the short way now; null when not.
inline const uint8_t* plain_byte(FarPtr p) {
    const uint32_t lin = p.linear();
    return machine_on && reads::plain(lin, 1) ? &machine_ram[lin] : nullptr;
}
inline uint8_t peekb(FarPtr p) {
    if (const uint8_t* at = plain_byte(p)) [[likely]]
        return *at;
    return peekb_any(p);
}
inline uint16_t peekw(FarPtr p) {
    const uint32_t lin = p.linear();
    if (machine_on && p.off != 0xFFFF && reads::plain(lin, 2)) [[likely]] {
        uint16_t word;  // the PC's byte order is the host's (memory.cpp)
        __builtin_memcpy(&word, &machine_ram[lin], 2);
        return word;
    }
    return peekw_any(p);
}
uint32_t peekd(FarPtr p);
void pokeb(FarPtr p, uint8_t v);
void pokew(FarPtr p, uint16_t v);
void poked(FarPtr p, uint32_t v);

// Bulk word moves: `count` 16-bit words, the far address advancing by 2
// (wrapping in its segment) after each. These are the fast paths for rows
// of cells; each word moved to or from video memory is counted as one cell
// copy in the machine's statistics.
void read_words(FarPtr src, uint16_t* dst, size_t count);
void write_words(FarPtr dst, const uint16_t* src, size_t count);
void fill_words(FarPtr dst, uint16_t value, size_t count);
// Copies word by word from the lowest address up (left to right).
void move_words(FarPtr dst, FarPtr src, size_t count);

// Video memory for the screen layer's rectangle copies: looked up once per
// copy, after which whole rows move as plain memory copies. Whatever moves
// through it is reported with video_moved, so that the statistics and the
// idle rule see it as they see the word moves above.
struct VideoAccess {
    uint8_t* memory = nullptr;
    uint32_t base = 0;  // linear address of memory[0]
    uint32_t size = 0;

    // The bytes of `count` words from p, when they lie wholly in video memory
    // without wrapping p's segment; null otherwise.
    uint8_t* span(FarPtr p, size_t count) const {
        const size_t bytes = count * 2;
        if (size_t(p.off) + bytes > 0x10000) return nullptr;
        // Below the memory the difference wraps far past any size.
        const uint32_t from = p.linear() - base;
        return size_t{from} + bytes <= size ? memory + from : nullptr;
    }
    // The first of `rows` rows of `count` words, each `row_bytes` after the
    // one before, when every row lies wholly in video memory and none wraps
    // the segment; null otherwise.
    uint8_t* rows(FarPtr first, size_t rows, size_t count, uint16_t row_bytes) const {
        if (rows == 0 || row_bytes % 2 != 0) return nullptr;
        return span(first, (rows - 1) * (row_bytes / 2) + count);
    }
};
// The adapter's video memory as the machine maps it (map_video), and
// whether a write changed it since the display last looked (folded into the
// video generation); the machine's own state, kept here so that the two
// below are made in line.
struct MachineVideo {
    uint8_t* memory = nullptr;  // the bytes of the machine's video memory
    uint32_t base = 0xB8000;    // linear address of memory[0]
    uint32_t size = 0;          // bytes the adapter maps there
    bool dirty = false;
};
extern MachineVideo machine_video;
// Whether the machine did anything since the idle rule last looked (the
// machine's own flag).
extern bool machine_active;

// The long ways of the two below: the machine off (powered on first).
[[gnu::cold]] VideoAccess video_access_any();
[[gnu::cold]] void video_moved_any(size_t cells_read, size_t cells_written, bool changed);

inline VideoAccess video_access() {
    if (!machine_on) [[unlikely]]
        return video_access_any();
    return {machine_video.memory, machine_video.base, machine_video.size};
}
// Counts cells a caller read and wrote through video_access; `changed`: a
// written cell differed from what was there (the display must be redrawn
// and the program is not idle).
inline void video_moved(size_t cells_read, size_t cells_written, bool changed) {
    if (!machine_on) [[unlikely]] {
        video_moved_any(cells_read, cells_written, changed);
        return;
    }
    machine_stats.cells_read += cells_read;
    machine_stats.cells_written += cells_written;
    if (changed) {
        machine_video.dirty = true;
        machine_active = true;
    }
}

// The BIOS data area at segment 0040h: each offset and what the BIOS keeps there.
namespace bda {
constexpr uint16_t SEGMENT = 0x0040;
constexpr uint16_t EQUIPMENT = 0x10;       // word: equipment list (bits 4-5 initial video mode)
constexpr uint16_t KBD_FLAGS = 0x17;       // byte: shift flags
constexpr uint16_t KBD_HEAD = 0x1A;        // word: offset (in 0040h) of the next keystroke to read
constexpr uint16_t KBD_TAIL = 0x1C;        // word: offset of the next free slot
constexpr uint16_t KBD_BUFFER = 0x1E;      // 16 words: the keyboard ring (15 keystrokes deep)
constexpr uint16_t KBD_BUFFER_END = 0x3E;  //   one past its last word
constexpr uint16_t VIDEO_MODE = 0x49;      // byte: current video mode
constexpr uint16_t COLUMNS = 0x4A;         // word: text columns
constexpr uint16_t PAGE_SIZE = 0x4C;       // word: bytes per video page
constexpr uint16_t PAGE_OFFSET = 0x4E;     // word: offset of the displayed page in video memory
constexpr uint16_t CURSOR_POS = 0x50;      // 8 words: cursor of pages 0-7, low byte column, high byte row
constexpr uint16_t CURSOR_SHAPE = 0x60;    // word: low byte end line, high byte start line
constexpr uint16_t ACTIVE_PAGE = 0x62;     // byte: displayed page
constexpr uint16_t CRTC_PORT = 0x63;       // word: CRT controller base port (3B4h mono, 3D4h colour)
constexpr uint16_t MODE_CONTROL = 0x65;    // byte: value last written to the mode control register
constexpr uint16_t TICKS = 0x6C;           // dword: timer ticks since midnight
constexpr uint16_t MIDNIGHT = 0x70;        // byte: nonzero once the count has passed midnight
constexpr uint16_t KBD_START = 0x80;       // word: start of the keyboard ring (offset in 0040h)
constexpr uint16_t KBD_END = 0x82;         // word: end of the keyboard ring
constexpr uint16_t ROWS_MINUS_1 = 0x84;    // byte: text rows - 1 (EGA and later)
constexpr uint16_t CHAR_HEIGHT = 0x85;     // word: scan lines per character (EGA and later)
constexpr uint16_t EGA_INFO = 0x87;        // byte: EGA information (bit 0 cursor emulation off)
constexpr uint16_t EGA_SWITCHES = 0x88;    // byte: EGA feature bits and switches
constexpr uint16_t VGA_FLAGS = 0x89;       // byte: VGA video display data
constexpr uint16_t DCC_INDEX = 0x8A;       // byte: display combination code index
constexpr FarPtr at(uint16_t offset) { return {SEGMENT, offset}; }
}  // namespace bda

}  // namespace vyx::pc

