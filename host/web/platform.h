// Included first in every file of a web build: the C library here defines
// PAGE_SIZE and PAGESIZE as macros in <limits.h>, names the PC's own code
// uses for the BIOS data area's fields.
#pragma once
#include <limits.h>
#undef PAGE_SIZE
#undef PAGESIZE
#include <spawn.h>
// No process can be started from a page; the shell runner still compiles.
#ifndef posix_spawn_file_actions_addclosefrom_np
static inline int posix_spawn_file_actions_addclosefrom_np(posix_spawn_file_actions_t* actions, int from) {
    (void)actions;
    (void)from;
    return 0;
}
#endif
