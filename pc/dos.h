// DOS on the emulated PC: the program segment prefix, the console device and
// the command interpreter.
#pragma once
#include <cstdint>

namespace vyx::pc {

// The running program's segment prefix.
constexpr uint16_t PSP_SEGMENT = 0x0800;
namespace psp {
constexpr uint16_t JOB_FILE_TABLE = 0x18;  // 20 bytes: system file numbers of handles 0-19 (1 = console)
constexpr uint16_t SAVED_SP = 0x2E;        // word: stack pointer saved by DOS at the last system call
constexpr uint16_t SAVED_SS = 0x30;        // word: stack segment saved there
}  // namespace psp

// Writes one character through the console device: interrupt 29h.
void console_write(uint8_t ch);
// Runs a command line through the command interpreter; its exit status.
int run_command(const char* command_line);

}  // namespace vyx::pc

namespace vyx::pc {
// The video BIOS tells the console log that the screen was cleared (a set
// mode, or a scroll that blanks the whole page), so what the program wrote
// before no longer shows.
void console_screen_cleared();
}  // namespace vyx::pc
