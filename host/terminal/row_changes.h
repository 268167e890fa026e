// Which cells of a row changed since the last frame, as a bit mask, and the
// runs of changed cells a frame sends: the row compared sixteen cells at a
// time where the processor has SSE2 (four at a time otherwise), and the runs
// found a mask word at a time.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vyx::host::row_changes {

// The cells of a row of `n` that differ from what is shown, a bit each:
// cell c is bit c % 64 of word c / 64 of `mask` ((n + 63) / 64 words).
// `wide`: with SSE2 where the processor has it (false: four cells at a time
// everywhere, as on other processors).
template <bool wide = true>
inline void changed_cells(const uint8_t* cells, const uint8_t* shown, int n, uint64_t* mask) {
    for (int w = 0; w * 64 < n; ++w) mask[w] = 0;
    int c = 0;
#if defined(__SSE2__)
    if constexpr (wide) {
        // Sixteen cells at a time: equal 16-bit lanes packed to a byte
        // each, their top bits gathered (at a multiple of 16 in a word).
        for (; c + 16 <= n; c += 16) {
            const auto* a = reinterpret_cast<const __m128i*>(cells + 2 * c);
            const auto* b = reinterpret_cast<const __m128i*>(shown + 2 * c);
            const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(a), _mm_loadu_si128(b));
            const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1));
            const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
            mask[c / 64] |= static_cast<uint64_t>(same ^ 0xFFFF) << (c % 64);
        }
    }
#endif
    // Four at a time (at a multiple of 4 in a word).
    for (; c + 4 <= n; c += 4) {
        uint64_t a, b;
        std::memcpy(&a, cells + 2 * c, 8);
        std::memcpy(&b, shown + 2 * c, 8);
        const uint64_t x = a ^ b;
        if (x == 0) continue;
        // The top bit of each 16-bit lane that is not zero, moved to bit 0
        // of the lane; then lane k's bit gathered to bit 48 + k.
        constexpr uint64_t LOW = 0x7FFF7FFF7FFF7FFFull;
        const uint64_t lanes = ((((x & LOW) + LOW) | x) & ~LOW) >> 15;
        mask[c / 64] |= ((lanes * 0x0001000200040008ull) >> 48 & 0xF) << (c % 64);
    }
    for (; c < n; ++c)
        if (std::memcmp(cells + 2 * c, shown + 2 * c, 2) != 0) mask[c / 64] |= uint64_t{1} << (c % 64);
}

// The first cell from `from` on whose bit is `set` (n if none).
template <bool set>
inline int next_with(const uint64_t* mask, int from, int n) {
    if (from >= n) return n;
    int w = from / 64;
    constexpr uint64_t flip = set ? 0 : ~uint64_t{0};
    uint64_t x = (mask[w] ^ flip) & (~uint64_t{0} << (from % 64));
    while (x == 0) {
        if (++w * 64 >= n) return n;
        x = mask[w] ^ flip;
    }
    return std::min(n, w * 64 + __builtin_ctzll(x));
}

// The run of changed cells that starts at the changed cell `c`, joined to
// the runs after it across at most `gap` unchanged cells (never across the
// unchanged end of the row): the cells c..end-1, and `next` the first
// changed cell after them (n if none).
inline void run_from(const uint64_t* mask, int n, int gap, int c, int& end, int& next) {
    end = next_with<false>(mask, c, n);
    next = next_with<true>(mask, end, n);
    while (next < n && next - end <= gap) {
        end = next_with<false>(mask, next, n);
        next = next_with<true>(mask, end, n);
    }
}

}  // namespace vyx::host::row_changes
