/** @file
 * The program's runtime services on the emulated PC: standard output through
 * DOS (so con_hook catches it), the command interpreter, the time of day,
 * exit routines, the random number generator and standard input bytes.
 *
 * Their plain names are those of the C library, so each language reaches
 * them in its own way. C++ has them in namespace vyx::crt: crt::system,
 * crt::puts and so on. C has them as vyx_crt_<name>: vyx_crt_system,
 * vyx_crt_puts, ..., and the constants as VYX_CRT_END_OF_FILE and
 * VYX_CRT_RAND_LIMIT; a C program keeps the C library's own system, puts and
 * exit beside them. Either way the operation is linked as vyx_crt_<name>: the
 * vyx_<name> of every public operation, with the namespace in the name. */
#ifndef VYX_CRT_H
#define VYX_CRT_H

#include "base.h"

#ifdef __cplusplus
/** The name a runtime service is declared under: its own inside namespace
 * vyx::crt in C++, vyx_crt_ and its own in C. */
#define VYX_CRT(name) name
/** Marks an operation that never returns. */
#define VYX_NORETURN [[noreturn]]
namespace vyx {
/** The program's runtime services on the emulated PC (vyx/crt.h). */
namespace crt {
/** What getchar gives at the end of standard input. */
constexpr int END_OF_FILE = -1;
/** The largest number rand gives: it gives 0 .. RAND_LIMIT. */
constexpr int RAND_LIMIT = 0x7FFF;
#else
#define VYX_CRT(name) vyx_crt_##name
#define VYX_NORETURN __attribute__((noreturn))
enum {
    VYX_CRT_END_OF_FILE = -1,     /* what vyx_crt_getchar gives at the end of standard input */
    VYX_CRT_RAND_LIMIT = 0x7FFF   /* vyx_crt_rand gives 0 .. VYX_CRT_RAND_LIMIT */
};
#endif

/** Writes `s` and a line end to the PC's standard output: through the DOS console (at the
 * cursor, or into the top window while con_hook is in place) when that is the console, else to
 * the redirected file. 0. */
int VYX_CRT(puts)(const char* s) VYX_LINK(crt_puts);
/** Writes the character `c` (its low byte) to the PC's standard output as puts does; the
 * character, 0 .. 255. */
int VYX_CRT(putchar)(int c) VYX_LINK(crt_putchar);
/** Runs `command` through the PC's command interpreter and returns its exit status. The
 * built-ins `dir [path|pattern] [/p] [/w]` (a DOS-style listing of a host folder; /p pauses
 * after each screenful for a key from the keyboard BIOS) and `type FILE` (a name with blanks in
 * double quotes) never reach a shell; any other line runs with /bin/sh -c, with no input. All
 * of the output goes through the DOS console, so con_hook catches it. */
int VYX_CRT(system)(const char* command) VYX_LINK(crt_system);
/** Seconds since midnight by the PC's clock, for seeding srand. */
long VYX_CRT(time_of_day)(void) VYX_LINK(crt_time_of_day);
/** Registers `fn` to run when the program ends (exit, or the end of the PC's session); the
 * routines run last registered first, and one may register more. 0: there is no fixed limit. */
int VYX_CRT(atexit)(void (*fn)(void)) VYX_LINK(crt_atexit);
/** Ends the program with `status`: the exit routines run, last registered first, then the host
 * ends the process. Never returns. */
VYX_NORETURN void VYX_CRT(exit)(int status) VYX_LINK(crt_exit);
/** The next number of the runtime's generator, 0 .. RAND_LIMIT: the linear congruential one of
 * DOS compilers, so a seed gives the same sequence on every run. */
int VYX_CRT(rand)(void) VYX_LINK(crt_rand);
/** Restarts rand's sequence from `seed`; seed 1 is the sequence of a program that never
 * calls srand. */
void VYX_CRT(srand)(unsigned seed) VYX_LINK(crt_srand);
/** The next byte of the PC's standard input, 0 .. 255, or END_OF_FILE at its end (which sets
 * the end-of-file indicator). */
int VYX_CRT(getchar)(void) VYX_LINK(crt_getchar);
/** 1 once getchar has met the end of standard input, else 0. */
int VYX_CRT(stdin_at_eof)(void) VYX_LINK(crt_stdin_at_eof);
/** The segment of the running program's segment prefix (PSP). */
uint16_t VYX_CRT(psp_segment)(void) VYX_LINK(crt_psp_segment);

#ifdef __cplusplus
}  // namespace crt
}  // namespace vyx
#endif

#endif
