// Reading the emulated screen back: cells, attributes, the cursor, and a
// text dump of the displayed page, for tests and for hosts that show it.
// Everything here reads what the adapter displays (its registers and video
// memory), not what the BIOS data area claims. While the PC is off the
// screen is empty (0 rows); reading it never powers a PC on.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "pc/cp437.h"
#include "vyx/headless.h"

namespace vyx::host {

// ---------------------------------------------------------------- code page 437

// The card's character set (pc/cp437.h), under the names the hosts use.
using pc::CP437;
using pc::cp437_to_unicode;

// Appends the UTF-8 encoding of `code_point` to `out`.
void append_utf8(std::string& out, char32_t code_point);
// The UTF-8 encoding of a code page 437 byte's glyph.
std::string cp437_to_utf8(uint8_t byte);

// The displayed page (screen_rows, cell_at, row_text, screen_text, the
// cursor ...): vyx/headless.h.

}  // namespace vyx::host

