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

// Installed with the testing API: what it declares is exported from the
// shared library (which hides everything else).
#pragma GCC visibility push(default)

namespace vyx::host {

// ---------------------------------------------------------------- code page 437

// The card's character set (pc/cp437.h), under the names the hosts use.
using pc::CP437;
using pc::cp437_to_unicode;

// Appends the UTF-8 encoding of `code_point` to `out`.
void append_utf8(std::string& out, char32_t code_point);
// The UTF-8 encoding of a code page 437 byte's glyph.
std::string cp437_to_utf8(uint8_t byte);

// ---------------------------------------------------------------- the displayed page

// Rows and columns of text the adapter shows (0 rows in a graphics mode).
int screen_rows();
int screen_cols();
// The cell at 1-based (row, col) of the displayed page: character low,
// attribute high. Cells outside the screen, and every cell in a graphics
// mode, read as 0.
uint16_t cell_at(int row, int col);
uint8_t char_at(int row, int col);
uint8_t attr_at(int row, int col);
// One row of the displayed page as UTF-8, every column included.
std::string row_text(int row);
// The displayed page as text, one line per row, each ended by a newline;
// trailing blanks of each line are dropped. With `attributes`, each row is
// followed by a line of its attribute bytes, two hex digits per column.
std::string screen_text(bool attributes = false);

// The hardware cursor, 1-based, on the displayed page (0, 0 when it lies
// off the page).
void cursor_position(int& row, int& col);
// The adapter draws the cursor: a text mode, a shape it shows, on the page.
// (The curses terminfo header defines a macro of this name; the declaration
// is kept safe from it whatever the include order.)
#pragma push_macro("cursor_visible")
#undef cursor_visible
bool cursor_visible();
#pragma pop_macro("cursor_visible")
// Attribute bit 7 blinks (true) or gives a bright background (false).
bool blink_enabled();
int displayed_page();

}  // namespace vyx::host

#pragma GCC visibility pop
