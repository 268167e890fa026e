// Quick screen writes at 1-based screen coordinates on the working page.
#pragma once
#include <cstddef>

namespace vyx {

// The one text buffer of formatted writes and window text writes.
constexpr size_t PRINT_BUF_SIZE = 256;
extern char print_buf[PRINT_BUF_SIZE];

int qputc(int row, int col, int fg, int bg, int ch);
int qputs(int row, int col, int fg, int bg, const char* str);
int qvputs(int row, int col, int fg, int bg, const char* str);
// `lines` ends with a null pointer.
int qputs_block(int row, int col, int fg, int bg, const char* const* lines);
int qprintf(int row, int col, int fg, int bg, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int qvprintf(int row, int col, int fg, int bg, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int qfill(int top, int left, int bottom, int right, int fg, int bg, int ch);
int qhline(int row, int col, int fg, int bg, int ch, int count);
int qvline(int row, int col, int fg, int bg, int ch, int count);
int qattr(int row, int col, int fg, int bg, int count);

}  // namespace vyx
