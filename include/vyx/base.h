/** @file
 * What every VYX header shares: how one declaration serves C and C++, the
 * screen cell, and the far address of the emulated PC.
 *
 * Each public record and operation is declared once, in headers that compile
 * as C99 and as C++20. C++ sees them in namespace vyx; C sees the same records
 * as plain structs and the same operations under the same names. Every public
 * operation and variable is linked under the name vyx_<name>, whichever
 * language declares it, so the library exports only vyx_ symbols and never
 * collides with the C library, curses or X11 at link time. */
#ifndef VYX_BASE_H
#define VYX_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/** Opens the declarations of a header: namespace vyx in C++, nothing in C. */
#define VYX_BEGIN namespace vyx {
/** Closes what VYX_BEGIN opened. */
#define VYX_END }
/** A helper defined in the header, usable in constant expressions in C++. */
#define VYX_INLINE constexpr inline
#else
#define VYX_BEGIN
#define VYX_END
#define VYX_INLINE static inline
#endif

/** The link name of a public operation or variable: vyx_ and its own name. */
#define VYX_LINK(name) __asm__("vyx_" #name)

/** printf-style checking of a format argument and the arguments after it. */
#define VYX_PRINTF(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))

#ifdef __cplusplus
/** The VYX library: every public record, constant and operation. */
namespace vyx {
/** The emulated PC underneath the library. */
namespace pc {}
/** The headless session for tests (vyx/testing.h). */
namespace testing {}
/** The hosts that show the emulated PC (vyx/testing.h reaches the headless one). */
namespace host {}
}  // namespace vyx
namespace vyx::pc {
#endif

/** A real-mode far address of the emulated PC. The linear address is
 * segment * 16 + offset, taken modulo 1 MiB; arithmetic on a far address
 * changes the offset only, in 16-bit unsigned arithmetic, as on an 8086. */
typedef struct FarPtr {
    uint16_t seg; /**< segment */
    uint16_t off; /**< offset inside the segment */
#ifdef __cplusplus
    /** The linear address, modulo 1 MiB. */
    constexpr uint32_t linear() const { return ((uint32_t(seg) << 4) + off) & 0xFFFFF; }
    /** The address `bytes` further on, wrapping inside the segment. */
    constexpr FarPtr operator+(unsigned bytes) const {
        return {seg, static_cast<uint16_t>(off + bytes)};
    }
    /** Same segment and same offset. */
    constexpr bool operator==(const FarPtr&) const = default;
#endif
} FarPtr;

#ifdef __cplusplus
}  // namespace vyx::pc
#endif

VYX_BEGIN
#ifdef __cplusplus
using pc::FarPtr;
#endif

/** A screen cell: character (code page 437) in the low byte, attribute in the
 * high byte. */
typedef uint16_t cell;

VYX_END

#endif
