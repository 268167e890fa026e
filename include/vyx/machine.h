/** @file
 * The emulated PC as a test or a headless program powers it on (C++ only):
 * its adapter, start mode, clock and mouse, and how it tells that the
 * program has ended. See vyx/headless.h for powering it on. A C file that
 * includes this header sees nothing of it. */
#ifndef VYX_MACHINE_H
#define VYX_MACHINE_H

#ifdef __cplusplus
#include <cstdint>

#pragma GCC visibility push(default)

namespace vyx::pc {

/** The display adapter the PC has. */
enum class Adapter { MDA, CGA, EGA, VGA, MCGA };

/** Nanoseconds in a second, the unit of every time of the PC. */
constexpr uint64_t NS_PER_SECOND = 1000000000ull;
/** A time that never comes (no deadline). */
constexpr uint64_t NEVER = UINT64_MAX;

/** The machine a PC powers on as. */
struct Config {
    Adapter adapter = Adapter::VGA; /**< the display adapter */
    int start_mode = -1;            /**< video mode set at power-on; -1: the adapter's usual (7 on MDA, 3 else) */
    uint64_t start_time_of_day_ns = 8 * 3600 * NS_PER_SECOND; /**< the clock's time of day at power-on: 08:00:00 */
    /** The calendar time (seconds since 1970-01-01 00:00 UTC) of the midnight
     * that starts the PC's first day: its date. 1 January 1980, DOS's first
     * date, unless the host sets it (the live hosts: today's). */
    int64_t start_date_s = 315532800;
    bool mouse = true;              /**< a mouse driver is installed */
    int stdout_console = -1; /**< standard output is the console (1) or file descriptor 1 (0); -1: as the host finds it */
};

/** Thrown by the headless host when the program calls exit: its status. */
struct ProgramExit {
    int status; /**< the status the program gave exit */
};

}  // namespace vyx::pc

#pragma GCC visibility pop

#endif
#endif
