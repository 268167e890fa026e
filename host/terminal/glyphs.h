// Code page 437 for terminals that cannot show its Unicode glyphs, and the
// shapes that matter when a cell is drawn two terminal columns wide.
#pragma once
#include <cstdint>

namespace vyx::host {

// The terminal line-drawing character (the VT100 alternate character set
// letter ncurses maps, such as 'q' for a horizontal line) that stands for a
// code page 437 glyph, or 0 when there is none.
char acs_letter(uint8_t cp437);
// A plain ASCII character that looks most like the glyph.
char ascii_look_alike(uint8_t cp437);
// Whether the glyph reaches the right edge of its cell (a horizontal line, a
// corner open to the right, a block), so a double-width cell repeats it
// instead of padding with a blank.
bool reaches_right_edge(uint8_t cp437);

}  // namespace vyx::host
