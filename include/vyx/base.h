/** @file
 * What every VYX header shares: how one declaration serves C and C++, the
 * screen cell, and the far address of the emulated PC.
 *
 * Each public record and operation is declared once, in headers that compile
 * as C99 and as C++20. C++ sees them in namespace vyx; C sees the same records
 * as plain structs and the same operations under the same names. Every public
 * operation and variable is linked under the name vyx_<name>, whichever
 * language declares it, so the library exports only vyx_ symbols and never
 * collides with the C library, curses or X11 at link time.
 *
 * The prefixed-only mode: a file that defines VYX_PREFIXED before it first
 * includes a VYX header sees no name of VYX without a prefix, so that VYX sits
 * beside curses, X11 or any header that takes the short names. In C every
 * operation, variable and type is vyx_<name> (vyx_wopen, vyx_top_window,
 * vyx_Window, vyx_cell) and every constant VYX_<NAME> (VYX_KEY_UP, VYX_CENTER,
 * VYX_MOUSE_LEFT); in C++ the constants are VYX_<NAME> too (vyx::VYX_KEY_UP),
 * and the operations and types keep their names inside namespace vyx. The
 * runtime services of vyx/crt.h are prefixed in either mode. The link names
 * are the same in both modes, so files of either mode make one program. */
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

#if defined(VYX_PREFIXED) && !defined(__cplusplus)
/** The name a public operation, variable or type is declared under: its own,
 * or vyx_ and its own in the prefixed-only mode of C. */
#define VYX_NAME(name) vyx_##name
#else
/** The name a public operation, variable or type is declared under: its
 * own (the prefixed-only mode of C gives vyx_ and its own). */
#define VYX_NAME(name) name
#endif
#ifdef VYX_PREFIXED
/** The name a public constant is declared under: its own, or VYX_ and its
 * own in the prefixed-only mode (of either language, since other headers'
 * macros take such names: curses' KEY_UP). */
#define VYX_CONST(name) VYX_##name
#else
/** The name a public constant is declared under: its own (the prefixed-only
 * mode gives VYX_ and its own). */
#define VYX_CONST(name) name
#endif

/** The link name of a public operation or variable: vyx_ and its own name;
 * the declaration is exported from the shared library, which exports nothing
 * that is not declared so (or in the headers of the testing API). */
#define VYX_LINK(name) __asm__("vyx_" #name) __attribute__((visibility("default")))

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
typedef struct VYX_NAME(FarPtr) {
    uint16_t seg; /**< segment */
    uint16_t off; /**< offset inside the segment */
#ifdef __cplusplus
    /** The linear address, modulo 1 MiB. */
    constexpr uint32_t linear() const { return ((uint32_t(seg) << 4) + off) & 0xFFFFF; }
    /** The address `bytes` further on, wrapping inside the segment. */
    constexpr VYX_NAME(FarPtr) operator+(unsigned bytes) const {
        return {seg, static_cast<uint16_t>(off + bytes)};
    }
    /** Same segment and same offset. */
    constexpr bool operator==(const VYX_NAME(FarPtr)&) const = default;
#endif
} VYX_NAME(FarPtr);

#ifdef __cplusplus
}  // namespace vyx::pc
#endif

VYX_BEGIN
#ifdef __cplusplus
using pc::VYX_NAME(FarPtr);
#endif

/** A screen cell: character (code page 437) in the low byte, attribute in the
 * high byte. */
typedef uint16_t VYX_NAME(cell);

VYX_END

#endif
