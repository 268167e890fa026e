// The program's standard streams on the real ones: standard input read from
// file descriptor 0, standard output written to file descriptor 1.
#pragma once
#include <functional>

namespace vyx::host {

// When file descriptor 0 is a file or a pipe, it becomes the PC's
// redirected standard input (read in blocks, handed out a byte at a time).
// While a read waits for a pipe, `while_waiting` runs every few tens of
// milliseconds (the terminal host reads its keys there, so Ctrl-C works).
void stdin_from_fd0_if_redirected(std::function<void()> while_waiting = {});
// The PC's standard output goes to file descriptor 1, byte for byte, through
// the C library's `stdout` stream (in order with the program's printf). When
// its reader has gone (a pipe into `head`), the program ends with status
// 128 + SIGPIPE through its exit routines, as a filter does.
void stdout_to_fd1();
// Whether the PC's standard output is the console, by one rule for every
// host, so that the same program with the same input shows the same screens
// live, headless, in a replay and in the tools' pictures: VYX_STDOUT when it
// is set; else, in a replay, what the recording says; else the console
// unless file descriptor 1 is a file, a pipe or a socket (what a shell's >
// or | makes of it).
bool stdout_is_console_here();
// While the terminal host draws on the terminal that is also file
// descriptor 1, a raw write(1, ...) would draw over its screen: file
// descriptor 1 is then a file in memory, and what lands there is moved to
// the PC's standard output (the console) by drain_raw_stdout, which the host
// calls at idle points. Nothing written is lost; release gives descriptor 1
// back as it was (after a last drain, while the PC is still on). The file
// holds only what is still to be moved: the host drains it at every idle
// point and every frame check (each poll or console output that comes a
// frame's time after the last), so it holds what the program writes
// between two calls of the library. drain_raw_stdout says whether it moved
// anything.
void hold_raw_stdout();
bool drain_raw_stdout();
void release_raw_stdout();
bool raw_stdout_held();
// For the ways out that run no exit routines (a crash, a forced end): what
// is still held goes straight to the real descriptor 1 as it was.
// Async-signal-safe (pread and write only).
void write_held_stdout_now();
// write(2) until every byte is out (true) or the descriptor fails (false,
// errno says why).
bool write_fully(int fd, const char* data, unsigned long n);

}  // namespace vyx::host
