/*
 * Serves a small set of C library calls by forwarding them to the emulated PC's console, clock,
 * command runner and exit handling. Only the random generator keeps state here, shared by rand and
 * srand.
 */
#include "pc/crt.h"

#include <cstring>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace vyx::crt {

namespace {
// The runtime's generator: the classic linear congruential one of DOS
// compilers, 15 bits out of 32.
uint32_t rand_state = 1;
}  // namespace

int puts(const char* s) {
    pc::stdout_write(s, std::strlen(s));
    pc::stdout_write("\n", 1);
    return 0;
}

int putchar(int c) {
    char ch = static_cast<char>(c);
    pc::stdout_write(&ch, 1);
    return c & 0xFF;
}

int system(const char* command) { return pc::run_command(command); }

long time_of_day() { return static_cast<long>(pc::time_of_day_ns() / pc::NS_PER_SECOND); }

int atexit(void (*fn)()) { return pc::at_exit(fn); }

void exit(int status) { pc::program_exit(status); }

// From the initial state 1 the first call stores 1103527590 and returns its upper half, 16838.
int rand() {
    rand_state = rand_state * 1103515245u + 12345u;
    return static_cast<int>((rand_state >> 16) & RAND_LIMIT);
}

void srand(unsigned seed) { rand_state = seed; }

int getchar() { return pc::stdin_getc(); }

int stdin_at_eof() { return pc::stdin_eof() ? 1 : 0; }

uint16_t psp_segment() { return pc::PSP_SEGMENT; }

}  // namespace vyx::crt
