// The copies a window move makes, row by row: each row of one place saved
// into a buffer and then drawn over from another, in moves of a chosen width
// (16 bytes; 32 where the processor has them). The length of the rows is
// looked at once for a block of rows, not once for each copy, and each copy
// is a few overlapping moves rather than a call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vyx::detail {

#if defined(__GNUC__)
#define VYX_ROWS_INLINE inline __attribute__((always_inline))
#define VYX_ROWS_INLINE_LAMBDA __attribute__((always_inline))
#else
#define VYX_ROWS_INLINE inline
#define VYX_ROWS_INLINE_LAMBDA
#endif

// The class of a row's length in bytes (even, at least 2) for moves of V
// bytes.
enum RowClass : int {
    ROW_UNDER_16,  // two moves of 8, 4 or one of 2
    ROW_16_TO_V,   // two of 16 (up to 32 bytes for V = 32)
    ROW_V_TO_2V,   // two of V
    ROW_2V_TO_4V,  // four of V
    ROW_LONGER,    // a loop of V, the last move overlapping
};

template <size_t V>
VYX_ROWS_INLINE RowClass row_class(size_t bytes) {
    if (bytes > 2 * V) return bytes > 4 * V ? ROW_LONGER : ROW_2V_TO_4V;
    if (bytes > V) return ROW_V_TO_2V;
    return bytes >= 16 ? ROW_16_TO_V : ROW_UNDER_16;
}

// One move of N bytes (16 or 32), through a vector of that width: the
// compilers' own expansion of a copy of 32 bytes may make it two of 16.
template <size_t N>
VYX_ROWS_INLINE void move_bytes(uint8_t* d, const uint8_t* s) {
    typedef uint8_t chunk __attribute__((vector_size(N)));
    chunk c;
    __builtin_memcpy(&c, s, N);
    __builtin_memcpy(d, &c, N);
}

// Copies `bytes` bytes (of class C) between buffers that do not overlap.
template <size_t V, int C>
VYX_ROWS_INLINE void copy_row(uint8_t* d, const uint8_t* s, size_t bytes) {
    if constexpr (C == ROW_UNDER_16) {
        if (bytes >= 8) {
            __builtin_memcpy(d, s, 8);
            __builtin_memcpy(d + bytes - 8, s + bytes - 8, 8);
        } else if (bytes >= 4) {
            __builtin_memcpy(d, s, 4);
            __builtin_memcpy(d + bytes - 4, s + bytes - 4, 4);
        } else {
            __builtin_memcpy(d, s, 2);
        }
    } else if constexpr (C == ROW_16_TO_V) {
        move_bytes<16>(d, s);
        move_bytes<16>(d + bytes - 16, s + bytes - 16);
    } else if constexpr (C == ROW_V_TO_2V) {
        move_bytes<V>(d, s);
        move_bytes<V>(d + bytes - V, s + bytes - V);
    } else if constexpr (C == ROW_2V_TO_4V) {
        move_bytes<V>(d, s);
        move_bytes<V>(d + V, s + V);
        move_bytes<V>(d + bytes - 2 * V, s + bytes - 2 * V);
        move_bytes<V>(d + bytes - V, s + bytes - V);
    } else {
        size_t i = 0;
        for (; i + V < bytes; i += V) move_bytes<V>(d + i, s + i);
        move_bytes<V>(d + bytes - V, s + bytes - V);
    }
}

template <size_t V, int C>
VYX_ROWS_INLINE void exchange_rows_of(uint8_t* place, size_t place_step, uint8_t* save,
                                      const uint8_t* draw, size_t buffer_step, size_t bytes,
                                      int rows) {
    for (; rows > 0; --rows, place += place_step, save += buffer_step, draw += buffer_step) {
        copy_row<V, C>(save, place, bytes);
        copy_row<V, C>(place, draw, bytes);
    }
}

// One block of rows exchanged: for each of `rows` rows, the `bytes` bytes
// at `place` (rows `place_step` bytes apart) saved into `save`, then the
// same number from `draw` copied over them (both buffers' rows
// `buffer_step` bytes apart). No two of the three overlap.
template <size_t V>
VYX_ROWS_INLINE void exchange_rows(uint8_t* place, size_t place_step, uint8_t* save,
                                   const uint8_t* draw, size_t buffer_step, size_t bytes,
                                   int rows) {
    const auto rows_of_class = [&](auto c) VYX_ROWS_INLINE_LAMBDA {
        exchange_rows_of<V, decltype(c)::value>(place, place_step, save, draw, buffer_step, bytes,
                                                rows);
    };
    using std::integral_constant;
    switch (row_class<V>(bytes)) {
        case ROW_UNDER_16: rows_of_class(integral_constant<int, ROW_UNDER_16>{}); break;
        case ROW_16_TO_V: rows_of_class(integral_constant<int, ROW_16_TO_V>{}); break;
        case ROW_V_TO_2V: rows_of_class(integral_constant<int, ROW_V_TO_2V>{}); break;
        case ROW_2V_TO_4V: rows_of_class(integral_constant<int, ROW_2V_TO_4V>{}); break;
        case ROW_LONGER: rows_of_class(integral_constant<int, ROW_LONGER>{}); break;
    }
}

}  // namespace vyx::detail
