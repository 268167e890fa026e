// The few terminfo look-ups the terminal host makes, kept apart because the
// terminfo header defines macros with common names.
#pragma once
#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace vyx::host::terminfo {

// Reads the terminfo entry of the type TERM names, for the terminal `fd`,
// as the current terminal; false when there is none. Nothing is written to
// the terminal and its mode is left as it is.
bool setup(int fd);
// Lets the current terminal's entry go.
void release();
// A string capability of the current terminal ("" when it has none).
std::string capability(const char* name);
// A boolean capability (false when absent) and a numeric one (-1).
bool flag(const char* name);
int number(const char* name);
// A string capability with one numeric parameter filled in.
std::string with_parameter(const std::string& capability, int value);
// The same, always through terminfo's own expansion (tiparm), which the
// above spares for the common colour templates.
std::string with_parameter_by_tiparm(const std::string& capability, int value);
// A string capability with two numeric parameters filled in (a row and a
// column, the first and last rows of a region).
std::string with_parameters(const std::string& capability, int first, int second);

// Whether the terminal type counts its shifted function keys from F11, as
// rxvt and the linux console do (F13 is Shift-F3), not from F13 as xterm's
// family does (F13 is Shift-F1).
bool shift_from_f11(const std::string& type);
// The key sequences terminfo gives for the current terminal, of type `type`:
// every key of the PC keyboard that it names and that starts with Esc.
std::vector<KeySequence> key_sequences(const std::string& type);
// The same, each of the key table's names asked for in turn: what the
// above gives where the terminal's table is not laid out as it expects.
std::vector<KeySequence> key_sequences_by_name(const std::string& type);
// The same for any terminal type terminfo knows, with no terminal at hand
// (empty when the type is unknown).
std::vector<KeySequence> key_sequences_of(const std::string& type);
std::vector<KeySequence> key_sequences_by_name_of(const std::string& type);

}  // namespace vyx::host::terminfo
