// The ROM fonts as rasterised from the fonts-pc files: known glyphs dot for
// dot, every code page 437 byte present, and a clear error without the files.
#include <gtest/gtest.h>

#include "render/font.h"
#include "render/render.h"

namespace vyx::render {
namespace {

struct GlyphCase {
    FontKind kind;
    uint8_t code;
    std::vector<uint8_t> rows;  // the ROM's bytes, bit 7 leftmost
};

// The IBM ROM bytes of a few glyphs, as the cards' character generators hold them.
const GlyphCase GLYPHS[] = {
    {FontKind::CGA_8x8, 'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
    {FontKind::CGA_8x8, 0xC4, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {FontKind::VGA_8x16, 'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
    {FontKind::VGA_8x16, 0xDB, std::vector<uint8_t>(16, 0xFF)},
    // The VGA's nine-dot text modes show their own 'M'; the MCGA the eight-dot one.
    {FontKind::VGA_9x16, 'M', {0x00, 0x00, 0xC3, 0xE7, 0xFF, 0xFF, 0xDB, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0x00, 0x00, 0x00, 0x00}},
    {FontKind::VGA_8x16, 'M', {0x00, 0x00, 0xC6, 0xEE, 0xFE, 0xFE, 0xD6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
    {FontKind::EGA_8x14, 'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
    {FontKind::MDA_9x14, 0xDB, std::vector<uint8_t>(14, 0xFF)},
};

TEST(RomFont, KnownGlyphsDotForDot) {
    for (const GlyphCase& c : GLYPHS) {
        const Font& f = rom_font(c.kind);
        ASSERT_EQ(f.height, int(c.rows.size())) << font_path(c.kind);
        for (int y = 0; y < f.height; ++y)
            EXPECT_EQ(f.rows[c.code][size_t(y)] >> 8, c.rows[size_t(y)])
                << font_path(c.kind) << " code " << int(c.code) << " line " << y;
    }
}

TEST(RomFont, CellWidthsAndBlankCodes) {
    EXPECT_EQ(rom_font(FontKind::CGA_8x8).width, 8);
    EXPECT_EQ(rom_font(FontKind::EGA_8x14).width, 8);
    EXPECT_EQ(rom_font(FontKind::VGA_8x16).width, 8);
    EXPECT_EQ(rom_font(FontKind::VGA_9x16).width, 9);
    EXPECT_EQ(rom_font(FontKind::MDA_9x14).width, 9);
    for (FontKind k : {FontKind::CGA_8x8, FontKind::EGA_8x14, FontKind::VGA_8x16, FontKind::VGA_9x16,
                       FontKind::MDA_9x14})
        for (uint8_t code : {0x00, 0x20, 0xFF})
            for (int y = 0; y < MAX_GLYPH_HEIGHT; ++y)
                EXPECT_EQ(rom_font(k).rows[code][size_t(y)], 0) << font_path(k) << " code " << int(code);
}

TEST(RomFont, MissingFileNamesThePackage) {
    try {
        rasterise_font("/nonexistent/Px_IBM_VGA8.ttf", 16);
        FAIL() << "no error";
    } catch (const FontError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("fonts-pc"), std::string::npos) << m;
        EXPECT_NE(m.find("/nonexistent/Px_IBM_VGA8.ttf"), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace vyx::render
