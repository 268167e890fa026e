// Reading the emulated screen back: cells, attributes, the cursor, and a
// text dump of the displayed page, for tests and for showing a screen.
#pragma once
#include <cstdint>
#include <string>

namespace vyx::host {

// The displayed page as text, one line per row (rows from the BIOS data
// area). Characters below 20h and above 7Eh are shown as UTF-8 glyphs of
// code page 437. With `attributes`, each row is followed by a line of its
// attribute bytes in hex.
std::string screen_text(bool attributes = false);

}  // namespace vyx::host
