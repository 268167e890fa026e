// The real-mode address space of the emulated PC: 1 MiB reached through
// segment:offset far addresses whose offsets wrap inside their segment.
#pragma once
#include <cstddef>
#include <cstdint>

#include "vyx/base.h"


namespace vyx::pc {

// FarPtr, the real-mode far address, is declared in the public base header.

constexpr uint32_t MEMORY_SIZE = 1u << 20;

// Byte and word access. A word at offset FFFFh takes its high byte from
// offset 0000h of the same segment. Reads of unmapped addresses give FFh;
// writes to ROM or to unmapped addresses (video memory the adapter does not
// have included) are dropped and counted as stray writes.
uint8_t peekb(FarPtr p);
uint16_t peekw(FarPtr p);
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
        if (size_t(p.off) + count * 2 > 0x10000) return nullptr;
        const uint32_t lin = p.linear();
        if (lin < base || lin - base + count * 2 > size) return nullptr;
        return memory + (lin - base);
    }
    // The first of `rows` rows of `count` words, each `row_bytes` after the
    // one before, when every row lies wholly in video memory and none wraps
    // the segment; null otherwise.
    uint8_t* rows(FarPtr first, size_t rows, size_t count, uint16_t row_bytes) const {
        if (rows == 0) return nullptr;
        return span(first, (rows - 1) * (row_bytes / 2) + count) != nullptr && row_bytes % 2 == 0
                   ? memory + (first.linear() - base)
                   : nullptr;
    }
};
VideoAccess video_access();
// Counts cells a caller read and wrote through video_access; `changed`: a
// written cell differed from what was there (the display must be redrawn
// and the program is not idle).
void video_moved(size_t cells_read, size_t cells_written, bool changed);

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

