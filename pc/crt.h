// The C runtime of a program on the emulated PC: the few standard-library
// services the library and the demonstration program use, all served by the
// PC (so console output goes through DOS, and time comes from its clock).
#pragma once
#include <cstdint>

namespace vyx::crt {

constexpr int END_OF_FILE = -1;
constexpr int RAND_LIMIT = 0x7FFF;  // rand() gives 0 .. RAND_LIMIT

// Writes the string and a line end to standard output; 0 on success.
int puts(const char* s);
// Writes one character to standard output; returns it.
int putchar(int c);
// Runs a command line through the command interpreter; its exit status.
int system(const char* command);
// Seconds of the time of day of the PC's clock, for seeding.
long time_of_day();
// Registers an exit routine; 0 on success.
int atexit(void (*fn)());
// Ends the program: exit routines run (last first), then the host ends it.
[[noreturn]] void exit(int status);
int rand();
void srand(unsigned seed);
// A byte from standard input, or END_OF_FILE (which sets the indicator).
int getchar();
// The end-of-file indicator of standard input.
int stdin_at_eof();
// Segment of the running program's segment prefix.
uint16_t psp_segment();

}  // namespace vyx::crt
