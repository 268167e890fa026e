/** @file
 * The calls of a ported DOS program, on the emulated PC: include this in
 * place of the DOS compiler's <dos.h> and <conio.h>, and the program's own
 * BIOS and DOS calls, port accesses, far pointers and peeks, and its C
 * library calls of the PC's runtime, reach the emulated PC unchanged.
 *
 * What each name reaches (nothing here is a second PC: every name is the
 * PC's own service):
 *   - int86, int86x, intdos, intdosx, segread: a register block in and out
 *     of a software interrupt, through the PC's vector table (BIOS, DOS, the
 *     mouse driver, or whatever the program put on the vector).
 *   - inp, outp, inpw, outpw, inportb, outportb, inport, outport: the PC's
 *     I/O ports; disable, enable, _disable, _enable: its interrupt flag.
 *   - MK_FP, FP_SEG, FP_OFF, far, near, huge: a far pointer is a plain
 *     pointer into the PC's own memory, so *p, p[i] and p->field read and
 *     write it. Stores through a pointer into video memory show on every
 *     host: the PC compares video memory at each poll (keyhit, kbhit, a BIOS
 *     key test, the mouse) and whenever a host looks for a new frame.
 *     Arithmetic on such a pointer goes on linearly (as a huge pointer does),
 *     never wrapping inside its segment. FP_SEG and FP_OFF give back the
 *     segment and offset of the vector table (0000h), the BIOS data area
 *     (0040h), the segment prefix and video memory (B800h, B000h) as DOS
 *     programs write them, any other byte paragraph-normalised (offset 0 to
 *     15); of a pointer outside the PC's memory (a local variable) the
 *     program is ended with a message, since no BIOS or DOS service could
 *     reach that memory. farmalloc and farfree give blocks of the PC's
 *     conventional memory, for buffers a service reads through ES:BX.
 *   - peek, peekb, poke, pokeb: words and bytes of the PC's memory at a
 *     segment and offset; a read of the BIOS tick count (0040:006C) brings
 *     it up to date and is a poll, as the library's own reads are. (Read
 *     through a plain pointer, the tick count is the one of the PC's last
 *     look at it.)
 *   - getvect, setvect: the interrupt vector table, as far addresses
 *     (FarPtr); an interrupt handler written in C (`interrupt` functions)
 *     has no place on this PC and is left out.
 *   - kbhit, getch: the keyboard BIOS (interrupt 16h): a key test, and a
 *     key read that gives an extended key as 0 and then its scan code.
 *     delay: milliseconds by the PC's clock, in the library's pit_delay pauses.
 *   - system, puts, putchar, getchar, exit, atexit, rand, srand: the
 *     runtime services of vyx/crt.h; time: the PC's clock (its date and time
 *     of day, live in a terminal or a window, fixed headless). RAND_MAX is
 *     then 7FFFh, the range of the runtime's rand.
 *
 * The C library's names become function-like macros: `system(...)`,
 * `time(...)` and the rest, only where the name is followed by `(` (a
 * variable or field of that name is left alone, a method called so is not;
 * `(system)(command)` still reaches the C library's own). This header
 * includes `<stdio.h>`, `<stdlib.h>` and `<time.h>` (and `<cstdio>`, `<cstdlib>` and `<ctime>` in C++) before it defines
 * them, so those headers may come before or after it in any order; in C++
 * it includes `<algorithm>` as well, whose random_shuffle calls std::rand.
 *
 * The prefixed-only mode (VYX_PREFIXED defined before the first VYX
 * include) gives none of the DOS names and no macro: C has the operations
 * as vyx_dos_<name> (vyx_dos_int86, vyx_dos_mk_fp, vyx_dos_peek, ...) and
 * the register block as union vyx_dos_REGS; C++ has them in namespace
 * vyx::dos (vyx::dos::int86, vyx::dos::REGS). Both link to vyx_dos_<name>. */
#ifndef VYX_DOS_H
#define VYX_DOS_H

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#ifdef __cplusplus
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#endif

#include "base.h"
#include "crt.h"

#ifdef __cplusplus
/** The name a DOS call or type is declared under: its own inside namespace
 * vyx::dos in C++; its own in C, or vyx_dos_ and its own in the
 * prefixed-only mode of C. */
#define VYX_DOS(name) name
/** The name of an operation that stands for one of the C library: its own
 * inside namespace vyx::dos in C++, vyx_dos_ and its own in C. */
#define VYX_DOS_RT(name) name
/** How the macros of this header call a DOS operation. */
#define VYX_DOS_CALL(name) ::vyx::dos::name
namespace vyx {
/** The calls of a ported DOS program on the emulated PC (vyx/dos.h). */
namespace dos {
#else
#ifdef VYX_PREFIXED
/** The name a DOS call or type is declared under in C: vyx_dos_ and its own. */
#define VYX_DOS(name) vyx_dos_##name
#else
/** The name a DOS call or type is declared under in C: its own. */
#define VYX_DOS(name) name
#endif
/** The name of an operation that stands for one of the C library, in C. */
#define VYX_DOS_RT(name) vyx_dos_##name
/** How the macros of this header call a DOS operation, in C. */
#define VYX_DOS_CALL(name) VYX_DOS(name)
#endif
/** How the macros of this header call a runtime service of vyx/crt.h:
 * vyx_crt_<name> in either language. */
#define VYX_DOS_CRT(name) vyx_crt_##name
/** How the time macro calls the PC's clock: vyx_dos_time in either language. */
#define VYX_DOS_TIME(t) vyx_dos_time(t)

/** The word registers of a register block, as DOS compilers lay them out:
 * cflag is 1 when the service set the carry flag, flags the whole flags
 * word after it. */
struct VYX_DOS(WORDREGS) {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
/** The byte halves of the first four word registers, over the same bytes. */
struct VYX_DOS(BYTEREGS) {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
/** A register block for int86 and intdos: r.x.ax and r.h.ah are the same
 * register. */
union VYX_DOS(REGS) {
    struct VYX_DOS(WORDREGS) x; /**< the word registers */
    struct VYX_DOS(BYTEREGS) h; /**< their byte halves */
};
/** The segment registers for int86x and intdosx. */
struct VYX_DOS(SREGS) {
    uint16_t es, cs, ss, ds;
};

/** Software interrupt `intno` with the registers of `in`; the registers
 * after it in `out` (which may be `in`). Segment registers DS and ES are the
 * program segment prefix's. AX after the call. */
int VYX_DOS(int86)(int intno, union VYX_DOS(REGS)* in, union VYX_DOS(REGS)* out) VYX_LINK(dos_int86);
/** int86 with DS and ES from `segs`; their values after the call are
 * stored back in it. */
int VYX_DOS(int86x)(int intno, union VYX_DOS(REGS)* in, union VYX_DOS(REGS)* out,
                    struct VYX_DOS(SREGS)* segs) VYX_LINK(dos_int86x);
/** DOS (interrupt 21h) with the registers of `in`. */
int VYX_DOS(intdos)(union VYX_DOS(REGS)* in, union VYX_DOS(REGS)* out) VYX_LINK(dos_intdos);
/** intdos with DS and ES from `segs`, stored back after the call. */
int VYX_DOS(intdosx)(union VYX_DOS(REGS)* in, union VYX_DOS(REGS)* out,
                     struct VYX_DOS(SREGS)* segs) VYX_LINK(dos_intdosx);
/** The program's segment registers: all are the segment prefix's. */
void VYX_DOS(segread)(struct VYX_DOS(SREGS)* segs) VYX_LINK(dos_segread);

/** The byte at I/O port `port`. */
int VYX_DOS(inp)(unsigned port) VYX_LINK(dos_inp);
/** Writes the low byte of `value` to port `port`; `value`. */
int VYX_DOS(outp)(unsigned port, int value) VYX_LINK(dos_outp);
/** The word at ports `port` (low byte) and `port` + 1 (high byte). */
unsigned VYX_DOS(inpw)(unsigned port) VYX_LINK(dos_inpw);
/** Writes `value`'s low byte to `port` and its high byte to `port` + 1; `value`. */
unsigned VYX_DOS(outpw)(unsigned port, unsigned value) VYX_LINK(dos_outpw);
/** inp under the other DOS compilers' name. */
unsigned char VYX_DOS(inportb)(int port) VYX_LINK(dos_inportb);
/** outp under the other DOS compilers' name. */
void VYX_DOS(outportb)(int port, unsigned char value) VYX_LINK(dos_outportb);
/** inpw under the other DOS compilers' name. */
int VYX_DOS(inport)(int port) VYX_LINK(dos_inport);
/** outpw under the other DOS compilers' name. */
void VYX_DOS(outport)(int port, int value) VYX_LINK(dos_outport);
/** Clears the PC's interrupt flag (CLI). */
void VYX_DOS(disable)(void) VYX_LINK(dos_disable);
/** Sets the PC's interrupt flag (STI). */
void VYX_DOS(enable)(void) VYX_LINK(dos_enable);

/** A plain pointer to the byte at `seg`:`off` of the PC's memory (the
 * operation under MK_FP). */
void* VYX_DOS(mk_fp)(unsigned seg, unsigned off) VYX_LINK(dos_mk_fp);
/** The segment of the far address of the byte `p` points at, in the PC's
 * memory (the operation under FP_SEG). */
unsigned VYX_DOS(fp_seg)(const volatile void* p) VYX_LINK(dos_fp_seg);
/** The offset of that far address (the operation under FP_OFF). */
unsigned VYX_DOS(fp_off)(const volatile void* p) VYX_LINK(dos_fp_off);
/** A paragraph-aligned block of `bytes` of the PC's conventional memory, or
 * null when none is free. */
void* VYX_DOS(farmalloc)(unsigned long bytes) VYX_LINK(dos_farmalloc);
/** Gives back a block of farmalloc; null is ignored. */
void VYX_DOS(farfree)(void* block) VYX_LINK(dos_farfree);

/** The word at `seg`:`off`, 0 .. FFFFh. */
int VYX_DOS(peek)(unsigned seg, unsigned off) VYX_LINK(dos_peek);
/** The byte at `seg`:`off`, 0 .. FFh. */
unsigned char VYX_DOS(peekb)(unsigned seg, unsigned off) VYX_LINK(dos_peekb);
/** Stores the low 16 bits of `value` at `seg`:`off`. */
void VYX_DOS(poke)(unsigned seg, unsigned off, int value) VYX_LINK(dos_poke);
/** Stores `value` at `seg`:`off`. */
void VYX_DOS(pokeb)(unsigned seg, unsigned off, unsigned char value) VYX_LINK(dos_pokeb);

/** The far address in interrupt vector `n`. */
VYX_NAME(FarPtr) VYX_DOS(getvect)(int n) VYX_LINK(dos_getvect);
/** Puts the far address `handler` in interrupt vector `n` (one that
 * getvect gave, to put a vector back). */
void VYX_DOS(setvect)(int n, VYX_NAME(FarPtr) handler) VYX_LINK(dos_setvect);

/** Nonzero when a keystroke is in the keyboard BIOS's buffer (a key test
 * of interrupt 16h, a poll of the program's own loop). */
int VYX_DOS(kbhit)(void) VYX_LINK(dos_kbhit);
/** The next keystroke's character from the keyboard BIOS, waiting for one;
 * an extended key (arrows, function keys) gives 0, and its scan code at
 * the next call. */
int VYX_DOS(getch)(void) VYX_LINK(dos_getch);
/** Waits `ms` milliseconds by the PC's clock, in pauses of timer channel 2 (pit_delay). */
void VYX_DOS(delay)(unsigned ms) VYX_LINK(dos_delay);

/** The calendar time by the PC's clock: its date and its time of day,
 * stored in `*t` too unless `t` is null. */
time_t VYX_DOS_RT(time)(time_t* t) VYX_LINK(dos_time);

#ifdef __cplusplus
}  // namespace dos
}  // namespace vyx
#endif

#ifndef VYX_PREFIXED

#ifdef __cplusplus
/* The C library's names below are macros for vyx_crt_<name> and
 * vyx_dos_time, as in C: here those are the runtime's services under that
 * name, globally and in namespaces vyx::crt and vyx::dos, so that
 * vyx::crt::rand() and vyx::dos::time(t) still mean what they say after the
 * macros. */
/** vyx::crt::system, under the name the system macro calls. */
inline int vyx_crt_system(const char* command) { return ::vyx::crt::system(command); }
/** vyx::crt::puts, under the name the puts macro calls. */
inline int vyx_crt_puts(const char* s) { return ::vyx::crt::puts(s); }
/** vyx::crt::putchar, under the name the putchar macro calls. */
inline int vyx_crt_putchar(int c) { return ::vyx::crt::putchar(c); }
/** vyx::crt::getchar, under the name the getchar macro calls. */
inline int vyx_crt_getchar() { return ::vyx::crt::getchar(); }
/** vyx::crt::exit, under the name the exit macro calls. */
[[noreturn]] inline void vyx_crt_exit(int status) { ::vyx::crt::exit(status); }
/** vyx::crt::atexit, under the name the atexit macro calls. */
inline int vyx_crt_atexit(void (*fn)()) { return ::vyx::crt::atexit(fn); }
/** vyx::crt::rand, under the name the rand macro calls. */
inline int vyx_crt_rand() { return ::vyx::crt::rand(); }
/** vyx::crt::srand, under the name the srand macro calls. */
inline void vyx_crt_srand(unsigned seed) { ::vyx::crt::srand(seed); }
/** vyx::dos::time, under the name the time macro calls. */
inline time_t vyx_dos_time(time_t* t) { return ::vyx::dos::time(t); }
namespace vyx {
namespace crt {
using ::vyx_crt_atexit;
using ::vyx_crt_exit;
using ::vyx_crt_getchar;
using ::vyx_crt_putchar;
using ::vyx_crt_puts;
using ::vyx_crt_rand;
using ::vyx_crt_srand;
using ::vyx_crt_system;
}  // namespace crt
namespace dos {
using ::vyx_dos_time;
}  // namespace dos
}  // namespace vyx

using vyx::dos::BYTEREGS;
using vyx::dos::REGS;
using vyx::dos::SREGS;
using vyx::dos::WORDREGS;
using vyx::dos::delay;
using vyx::dos::disable;
using vyx::dos::enable;
using vyx::dos::farfree;
using vyx::dos::farmalloc;
using vyx::dos::getch;
using vyx::dos::getvect;
using vyx::dos::inp;
using vyx::dos::inport;
using vyx::dos::inportb;
using vyx::dos::inpw;
using vyx::dos::int86;
using vyx::dos::int86x;
using vyx::dos::intdos;
using vyx::dos::intdosx;
using vyx::dos::kbhit;
using vyx::dos::outp;
using vyx::dos::outport;
using vyx::dos::outportb;
using vyx::dos::outpw;
using vyx::dos::peek;
using vyx::dos::peekb;
using vyx::dos::poke;
using vyx::dos::pokeb;
using vyx::dos::segread;
using vyx::dos::setvect;
#endif

/** The far pointer qualifier of DOS compilers: nothing, every pointer
 * reaches all of the PC's memory. */
#define far
/** The near pointer qualifier: nothing. */
#define near
/** The huge pointer qualifier: nothing (arithmetic on every pointer is linear). */
#define huge
/** far, as the other DOS compilers spell it. */
#define _far
/** near, as the other DOS compilers spell it. */
#define _near
/** huge, as the other DOS compilers spell it. */
#define _huge

/** A pointer to the byte at `seg`:`off` of the PC's memory. */
#define MK_FP(seg, off) VYX_DOS_CALL(mk_fp)((unsigned)(seg), (unsigned)(off))
/** The segment of the far address a pointer into the PC's memory holds. */
#define FP_SEG(p) VYX_DOS_CALL(fp_seg)(p)
/** The offset of the far address a pointer into the PC's memory holds. */
#define FP_OFF(p) VYX_DOS_CALL(fp_off)(p)
/** disable, as the other DOS compilers spell it. */
#define _disable() VYX_DOS_CALL(disable)()
/** enable, as the other DOS compilers spell it. */
#define _enable() VYX_DOS_CALL(enable)()

#undef system
#undef puts
#undef putchar
#undef getchar
#undef time
#undef exit
#undef atexit
#undef rand
#undef srand
#undef RAND_MAX
/** system through the PC's command interpreter (vyx/crt.h): its output is the console's. */
#define system(command) VYX_DOS_CRT(system)(command)
/** puts to the PC's standard output (vyx/crt.h). */
#define puts(s) VYX_DOS_CRT(puts)(s)
/** putchar to the PC's standard output (vyx/crt.h). */
#define putchar(c) VYX_DOS_CRT(putchar)(c)
/** getchar from the PC's standard input (vyx/crt.h). */
#define getchar() VYX_DOS_CRT(getchar)()
/** time by the PC's clock. */
#define time(t) VYX_DOS_TIME(t)
/** exit through the PC's runtime: its exit routines run, the host lets the terminal go. */
#define exit(status) VYX_DOS_CRT(exit)(status)
/** atexit of the PC's runtime: the routine runs at exit or at the end of the PC's session. */
#define atexit(fn) VYX_DOS_CRT(atexit)(fn)
/** rand of the PC's runtime, 0 .. RAND_MAX. */
#define rand() VYX_DOS_CRT(rand)()
/** srand of the PC's runtime. */
#define srand(seed) VYX_DOS_CRT(srand)(seed)
/** The largest number rand gives: the runtime's. */
#define RAND_MAX 0x7FFF

#endif /* VYX_PREFIXED */

#endif
