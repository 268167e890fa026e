#include "pc/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/dos.h"
#include "pc/machine_state.h"

static_assert(std::endian::native == std::endian::little,
              "video memory words are stored in the host's byte order");

namespace vyx::pc {

namespace {

using reads::TICK_FIRST;
using reads::TICK_LAST;
using reads::VIDEO_AREA_START;
constexpr uint32_t ROM_START = 0xC0000;

// Where a linear address lands: conventional memory, video memory, or
// nowhere (ROM and unmapped addresses are read-only or absent).
inline uint8_t* writable(Machine& m, uint32_t lin) {
    if (lin < VIDEO_AREA_START) return &m.ram[lin];
    if (lin - m.video_base < m.video_size) return &m.vram[lin - m.video_base];
    ++m.stats.stray_writes;
    return nullptr;
}

// A write changes the machine only when it changes memory: a program that
// redraws the same cells while it polls is still idle.
inline void changed(Machine& m) {
    m.video_dirty = true;
    m.active = true;
}

// A read that touches the tick count (0040:006C-0070) lets the timer bring
// it up to date once, before any of its bytes is taken: one read is one
// poll, and a multi-byte read never mixes bytes of two counts.
inline void before_read(Machine& m, FarPtr p, size_t bytes) {
    if (!m.tick_read_hook) return;
    const uint32_t first = p.linear();
    if (size_t(p.off) + bytes <= 0x10000 && first + bytes <= MEMORY_SIZE) {
        // Not wrapping: one range test.
        if (first <= TICK_LAST && first + bytes > TICK_FIRST) m.tick_read_hook();
        return;
    }
    for (size_t i = 0; i < bytes; ++i) {
        if ((p + unsigned(i)).linear() - TICK_FIRST <= TICK_LAST - TICK_FIRST) {
            m.tick_read_hook();
            return;
        }
    }
}

inline uint8_t read_byte(Machine& m, uint32_t lin) {
    if (lin < VIDEO_AREA_START) return m.ram[lin];
    if (lin - m.video_base < m.video_size) return m.vram[lin - m.video_base];
    if (lin >= ROM_START) return m.ram[lin];
    return 0xFF;
}

inline void write_byte(Machine& m, uint32_t lin, uint8_t v) {
    if (uint8_t* p = writable(m, lin); p && *p != v) {
        *p = v;
        changed(m);
    }
}

// The span of a bulk move when it lies wholly in video memory without
// wrapping its segment; null otherwise (then the word-by-word path runs).
inline uint8_t* video_span(Machine& m, FarPtr p, size_t count) {
    if (size_t(p.off) + count * 2 > 0x10000) return nullptr;
    uint32_t lin = p.linear();
    if (lin < m.video_base || lin + count * 2 > m.video_base + m.video_size) return nullptr;
    return &m.vram[lin - m.video_base];
}

inline bool in_video(const Machine& m, FarPtr p) {
    return p.linear() - m.video_base < m.video_size;
}

}  // namespace

inline uint16_t read_word(Machine& m, FarPtr p) {
    const uint32_t lin = p.linear();
    if (p.off != 0xFFFF && lin + 1 < VIDEO_AREA_START)
        return static_cast<uint16_t>(m.ram[lin] | (m.ram[lin + 1] << 8));
    uint8_t lo = read_byte(m, p.linear());
    uint8_t hi = read_byte(m, (p + 1).linear());
    return static_cast<uint16_t>(lo | (hi << 8));
}

// A read of conventional memory away from the tick count: most reads, and
// the BIOS data area's among them.
inline bool plain_read(const Machine& m, FarPtr p, uint32_t lin, uint32_t bytes) {
    if (size_t(p.off) + bytes > 0x10000) return false;
    if (lin + bytes <= TICK_FIRST) return true;  // the vectors and the data area up to the ticks
    return lin + bytes <= VIDEO_AREA_START && (m.tick_read_hook == nullptr || lin > TICK_LAST);
}

uint8_t peekb_any(FarPtr p) {
    Machine& m = machine();
    const uint32_t lin = p.linear();
    if (plain_read(m, p, lin, 1)) return m.ram[lin];
    before_read(m, p, 1);
    return read_byte(m, p.linear());
}

uint16_t peekw_any(FarPtr p) {
    Machine& m = machine();
    const uint32_t lin = p.linear();
    if (plain_read(m, p, lin, 2)) return static_cast<uint16_t>(m.ram[lin] | (m.ram[lin + 1] << 8));
    before_read(m, p, 2);
    return read_word(m, p);
}

uint32_t peekd(FarPtr p) {
    Machine& m = machine();
    before_read(m, p, 4);
    return read_word(m, p) | (uint32_t(read_word(m, p + 2)) << 16);
}

void pokeb(FarPtr p, uint8_t v) {
    write_byte(machine(), p.linear(), v);
}

void pokew(FarPtr p, uint16_t v) {
    Machine& m = machine();
    write_byte(m, p.linear(), static_cast<uint8_t>(v & 0xFF));
    write_byte(m, (p + 1).linear(), static_cast<uint8_t>(v >> 8));
}

void poked(FarPtr p, uint32_t v) {
    pokew(p, static_cast<uint16_t>(v & 0xFFFF));
    pokew(p + 2, static_cast<uint16_t>(v >> 16));
}

VideoAccess video_access_any() {
    machine();
    return video_access();
}

void video_moved_any(size_t cells_read, size_t cells_written, bool was_changed) {
    machine();
    video_moved(cells_read, cells_written, was_changed);
}

void read_words(FarPtr src, uint16_t* dst, size_t count) {
    Machine& m = machine();
    if (const uint8_t* span = video_span(m, src, count)) {
        std::memcpy(dst, span, count * 2);
        m.stats.cells_read += count;
        return;
    }
    before_read(m, src, count * 2);
    for (size_t i = 0; i < count; ++i) {
        FarPtr p = src + unsigned(i * 2);
        if (in_video(m, p)) ++m.stats.cells_read;
        dst[i] = read_word(m, p);
    }
}

void write_words(FarPtr dst, const uint16_t* src, size_t count) {
    Machine& m = machine();
    if (count == 0) return;
    if (uint8_t* span = video_span(m, dst, count)) {
        if (std::memcmp(span, src, count * 2) != 0) {
            std::memcpy(span, src, count * 2);
            changed(m);
        }
        m.stats.cells_written += count;
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        FarPtr p = dst + unsigned(i * 2);
        if (in_video(m, p)) ++m.stats.cells_written;
        pokew(p, src[i]);
    }
}

void fill_words(FarPtr dst, uint16_t value, size_t count) {
    Machine& m = machine();
    if (count == 0) return;
    if (uint8_t* span = video_span(m, dst, count)) {
        // A run of the cell in a small pattern, so comparing and storing are
        // the library's block compare and copy.
        constexpr size_t CHUNK = 64;
        uint16_t pattern[CHUNK];
        for (uint16_t& w : pattern) w = value;
        bool differs = false;
        for (size_t done = 0; done < count; done += CHUNK) {
            size_t n = std::min(CHUNK, count - done);
            uint8_t* at = span + done * 2;
            differs = differs || std::memcmp(at, pattern, n * 2) != 0;
            std::memcpy(at, pattern, n * 2);
        }
        if (differs) changed(m);
        m.stats.cells_written += count;
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        FarPtr p = dst + unsigned(i * 2);
        if (in_video(m, p)) ++m.stats.cells_written;
        pokew(p, value);
    }
}

void move_words(FarPtr dst, FarPtr src, size_t count) {
    Machine& m = machine();
    if (count == 0) return;
    uint8_t* d = video_span(m, dst, count);
    const uint8_t* s = video_span(m, src, count);
    if (d && s) {
        // Word by word from the left, as the hardware copy does; memmove
        // gives the same result except for overlapping runs copied forwards,
        // where the left-to-right copy repeats the source pattern.
        bool differs = false;
        if (d <= s || d >= s + count * 2) {
            differs = std::memcmp(d, s, count * 2) != 0;
            std::memmove(d, s, count * 2);
        } else {
            for (size_t i = 0; i < count * 2; ++i) {
                differs = differs || d[i] != s[i];
                d[i] = s[i];
            }
        }
        if (differs) changed(m);
        m.stats.cells_read += count;
        m.stats.cells_written += count;
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        FarPtr from = src + unsigned(i * 2);
        FarPtr to = dst + unsigned(i * 2);
        if (in_video(m, from)) ++m.stats.cells_read;
        if (in_video(m, to)) ++m.stats.cells_written;
        pokew(to, peekw(from));
    }
}

}  // namespace vyx::pc

// ---------------------------------------------------------------- plain pointers (vyx/dos.h)

namespace vyx::pc {

uint8_t* direct_address(FarPtr p) {
    Machine& m = machine();
    const uint32_t lin = p.linear();
    if (lin - m.video_base < m.video_size) {
        if (!m.direct_video) {
            m.direct_video = true;
            m.video_shadow.assign(m.vram.begin(), m.vram.begin() + m.video_size);
        }
        return &m.vram[lin - m.video_base];
    }
    // Conventional memory and the ROM area; the rest of A0000h-BFFFFh has
    // no memory behind it, and what is stored there through the pointer is
    // seen by nothing (peek reads FFh there, as the bus does).
    return &m.ram[lin];
}

bool far_address_of(const void* host, FarPtr& out) {
    Machine& m = machine();
    const auto at = reinterpret_cast<uintptr_t>(host);
    const auto ram = reinterpret_cast<uintptr_t>(m.ram.data());
    const auto vram = reinterpret_cast<uintptr_t>(m.vram.data());
    uint32_t lin;
    if (at - ram < MEMORY_SIZE) {
        lin = static_cast<uint32_t>(at - ram);
    } else if (m.vram.data() != nullptr && at - vram < m.vram.capacity()) {
        const uint32_t off = static_cast<uint32_t>(at - vram);
        if (off > 0xFFFF) return false;
        out = {static_cast<uint16_t>(m.video_base >> 4), static_cast<uint16_t>(off)};
        return true;
    } else {
        return false;
    }
    struct Area {
        uint32_t first, end;
        uint16_t seg;
    };
    constexpr uint32_t PSP = uint32_t(PSP_SEGMENT) << 4;
    constexpr Area areas[] = {
        {0x000, 0x400, 0x0000},            // the interrupt vectors
        {0x400, 0x500, bda::SEGMENT},      // the BIOS data area
        {PSP, PSP + 0x100, PSP_SEGMENT},   // the program segment prefix
    };
    for (const Area& a : areas) {
        if (lin >= a.first && lin < a.end) {
            out = {a.seg, static_cast<uint16_t>(lin - (uint32_t(a.seg) << 4))};
            return true;
        }
    }
    out = {static_cast<uint16_t>(lin >> 4), static_cast<uint16_t>(lin & 0xF)};
    return true;
}

void sync_direct_video(Machine& m) {
    if (!m.direct_video) return;
    const size_t n = std::min<size_t>(m.video_size, m.vram.size());
    if (m.video_shadow.size() != n) {
        m.video_shadow.assign(m.vram.begin(), m.vram.begin() + static_cast<long>(n));
        changed(m);
        return;
    }
    if (std::memcmp(m.video_shadow.data(), m.vram.data(), n) == 0) return;
    std::memcpy(m.video_shadow.data(), m.vram.data(), n);
    changed(m);
}

}  // namespace vyx::pc
