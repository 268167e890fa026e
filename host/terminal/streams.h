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
// The PC's standard output goes to file descriptor 1, byte for byte. When
// its reader has gone (a pipe into `head`), the program ends with status
// 128 + SIGPIPE through its exit routines, as a filter does.
void stdout_to_fd1();
// write(2) until every byte is out (true) or the descriptor fails (false,
// errno says why).
bool write_fully(int fd, const char* data, unsigned long n);

}  // namespace vyx::host
