// Outside values (a setting, a file name, a line of a file, a program's
// name) as every message of the library, its hosts and its tools shows them:
// printable ASCII as it is; any other byte (an escape sequence, a line end,
// a bell, NUL, a byte of a multi-byte character, and the backslash itself)
// as \xHH, so that no value can act on the terminal a message goes to; and
// a value longer than `max` bytes cut there, with "..." and how many bytes
// were left out. The text is safe to print as it is and to copy into a
// message of another program.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vyx::pc {

constexpr size_t PRINTABLE_MAX = 200;

std::string printable(std::string_view value, size_t max = PRINTABLE_MAX);
// A C string (null: "(none)").
std::string printable(const char* value, size_t max = PRINTABLE_MAX);
// Only the cut: the first `max` bytes and the mark, bytes as they are (for a
// message that is made here and shown through printable later).
std::string cut(std::string_view value, size_t max = PRINTABLE_MAX);

}  // namespace vyx::pc
