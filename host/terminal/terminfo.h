// The few terminfo look-ups the terminal host makes, kept apart because the
// terminfo header defines macros with common names.
#pragma once
#include <string>

namespace vyx::host::terminfo {

// Whether the terminal type is known, for the terminal on `fd`, and can
// show a screen at all: it moves the cursor to a given cell.
bool usable(const char* type, int fd);
// A string capability of the current terminal ("" when it has none).
std::string capability(const char* name);
// A string capability with one numeric parameter filled in.
std::string with_parameter(const std::string& capability, int value);

}  // namespace vyx::host::terminfo
