// The ROM fonts of the display adapters, rasterised once from the TrueType
// conversions of the PC fonts in the Debian package fonts-pc: each glyph at
// the font's native pixel size, monochrome and unhinted, in code page 437
// order.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vyx::render {

enum class FontKind {
    CGA_8x8,    // Px_IBM_CGA:  the 8 x 8 font of the CGA, and of the EGA/VGA at 43/50 rows
    EGA_8x14,   // Px_IBM_EGA8: the EGA's 8 x 14 font, the VGA's at 28 rows
    VGA_8x16,   // Px_IBM_VGA8: the MCGA's 8 x 16 font, the VGA's in eight-dot cells
    VGA_9x16,   // Px_IBM_VGA9: the VGA's 8 x 16 font with the glyphs its BIOS
                //   replaces for nine-dot text modes (M, T, V, W ...)
    MDA_9x14,   // Px_IBM_MDA:  the MDA's 9 x 14 font
};

constexpr int MAX_GLYPH_HEIGHT = 16;

// The nine-dot fonts (MDA, VGA) give the renderer their first eight dots;
// the ninth comes from the card's rule (see render.h).
//
// One font: for each code page 437 byte, one 16-bit row mask per scan line,
// bit 15 the leftmost dot. Rows past `height` are blank.
struct Font {
    int width = 8;
    int height = 8;
    std::array<std::array<uint16_t, MAX_GLYPH_HEIGHT>, 256> rows{};
    bool dot(uint8_t code, int x, int y) const { return (rows[code][y] >> (15 - x)) & 1; }
};

// The font file of a kind, under the fonts folder: VYX_FONT_DIR when set,
// else the folder fonts-pc installs.
std::string font_path(FontKind kind);

// Rasterises the font file at `path` made for cells of `cell_height` lines
// (at most 16): every code page 437 byte through the file's Unicode map, at
// the size where the font's ascender-to-descender span is `cell_height`
// pixels. Throws FontError naming fonts-pc and the file.
Font rasterise_font(const std::string& path, int cell_height);

// The font of a kind, loaded on first use and kept. Throws FontError naming
// the package and the file when it cannot be read, or when the file lacks a
// code page 437 glyph.
const Font& rom_font(FontKind kind);

}  // namespace vyx::render
