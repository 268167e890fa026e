// The displayed page as text: plain UTF-8, or UTF-8 with the cells' colours
// as ANSI SGR sequences, for terminals, logs and documentation.
#pragma once
#include <string>

#include "render/render.h"


namespace vyx::render {

// One line per row, each ended by a newline, trailing blank cells (00h,
// space, FFh) dropped; every code page 437 glyph as its Unicode character.
std::string plain_text(const Screen& screen);

enum class AnsiColours {
    direct,  // 24-bit colour (SGR 38;2 / 48;2) from the card's palette
    basic,   // the 16 standard terminal colours (SGR 30-37, 90-97, 40-47, 100-107)
};

// One line per row, every column included. A row starts with SGR 0 and the
// colours of its first cell; each change of look (not merely of attribute)
// emits the new colours. A blinking attribute (when the card blinks) adds
// SGR 5, the monochrome underline SGR 4. Each row ends with SGR 0 and a
// newline. The cursor is not shown.
std::string ansi_text(const Screen& screen, AnsiColours colours = AnsiColours::direct);

}  // namespace vyx::render

