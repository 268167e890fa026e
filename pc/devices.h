// The devices of the emulated PC as a host drives them: keystrokes into the
// keyboard BIOS, the mouse under the driver, the user stopping the program,
// and the program's standard input and output streams.
//
// key_press, mouse_move_cell, mouse_move, mouse_button and stop_program are
// the one way input reaches the PC, whatever the host (headless script,
// terminal, window): each call is input at the PC's time of the call. That
// is where a session is recorded and replayed (pc/record.h), so a host that
// delivers its input through these entries is recorded and replayed too.
// While a replay still has events to deliver, the host's keys, moves and
// buttons are taken and dropped (key_press then returns true).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vyx::pc {

// ---------------------------------------------------------------- keyboard

// A keystroke from the keyboard: the BIOS word, scan code in the high byte
// and character in the low byte. Returns false when the BIOS keyboard
// buffer is full (15 keystrokes) and the keystroke was dropped.
bool key_press(uint16_t bios_word);
// Keystrokes waiting in the BIOS buffer.
size_t keys_waiting();

// ---------------------------------------------------------------- mouse

bool mouse_installed();
// Moves the pointer to a text cell (0-based), converted to driver units by
// the driver's scale for the current video mode, then kept in its ranges.
void mouse_move_cell(int row, int col);
// Moves the pointer in driver units, kept in the ranges.
void mouse_move(int x, int y);
// A button goes down or up: 0 left, 1 right, 2 middle. Counts presses and
// releases as the driver's services 5 and 6 report them.
void mouse_button(int button, bool down);
// Where the pointer is, in driver units, and the button state word.
void mouse_position(int& x, int& y, int& buttons);
// Whether the driver's cursor is shown (its show/hide counter at 0).
bool mouse_cursor_visible();

// ---------------------------------------------------------------- the user stops the program

// The user ends the program (Ctrl-C, as Ctrl-Break under DOS, or a signal
// that ends it): it exits with status 128 + signal after its exit routines.
// Always reaches the PC, during a replay too. Does not return.
[[noreturn]] void stop_program(int signal);

// ---------------------------------------------------------------- standard input

// Standard input is the console (the job file table entry of handle 0 in the
// program segment prefix is 1). The power-on state.
void stdin_from_console();
// Standard input is redirected: bytes come from `next`, which returns a byte
// (0-255) or -1 at end of file.
void stdin_redirect(std::function<int()> next);
void stdin_redirect(std::string bytes);
// The runtime's buffered reads: a byte, or -1 at end of file, which also
// sets the end-of-file indicator; nothing is read past the end.
int stdin_getc();
bool stdin_eof();
// Standard input is redirected and not at its end: bytes may still be read.
bool stdin_bytes_ahead();

// ---------------------------------------------------------------- standard output

// Standard output is the console (the power-on state): every byte goes
// through the DOS console device, so interrupt 29h sees it.
void stdout_to_console();
// Standard output is redirected: bytes go to `sink` unchanged.
void stdout_redirect(std::function<void(const char*, size_t)> sink);
bool stdout_is_console();
// Writes bytes to standard output as the runtime does.
void stdout_write(const char* data, size_t n);
// What the program has written to standard output since power-on: all of
// it up to 64 KiB, and then its last 64 KiB at least (128 KiB at most), so
// that a program writing without end keeps its memory.
const std::string& stdout_log();
// What was written to the console since the screen was last cleared (the
// last set mode or full-screen scroll), for a host to replay on exit.
const std::string& console_since_clear();
// Whether the console device is writing a character right now (a host that
// writes console output of its own waits until it is not).
bool console_busy();

// ---------------------------------------------------------------- the program's own C stdio

// With `on`, the program's C stdio standard output (printf, puts, putchar,
// fputs(..., stdout): whatever writes through `stdout`) and std::cout go to
// the PC's standard output, unbuffered, as a DOS program's do: on the console
// at the cursor, in order with direct screen writes, caught by con_hook; into
// the redirected sink when standard output is redirected. Off (the power-on
// state; power-off turns it off) they are the C library's own again. The
// terminal host turns it on when file descriptor 1 is the terminal; a test
// turns it on itself (its own test output would be caught too). While on,
// fileno(stdout) is -1; std::ios::sync_with_stdio(false) is to be called
// before the capture starts (before the first use of the library), not after.
void capture_program_stdout(bool on);
bool program_stdout_captured();

}  // namespace vyx::pc
