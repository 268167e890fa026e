/*
 * Turns a TrueType font file into one-bit row masks for the 256 code page 437 bytes, and keeps one
 * finished font per kind. rom_font looks the kind up in FONT_FILES and, on its first use, hands
 * the path and cell height to rasterise_font. That loads FreeType, scales the face so that its
 * vertical span fills the cell, and draws the bytes one by one. Problems with FreeType or the font
 * file reach the caller as FontError.
 */
#include "render/font.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "host/settings.h"
#include "pc/cp437.h"
#include "render/freetype_api.h"
#include "render/render.h"

namespace vyx::render {

namespace {

struct FontFile {
    FontKind kind;
    const char* file;
    int cell_height;  // scan lines of the character cell the font was made for
};

constexpr std::array<FontFile, 5> FONT_FILES = {{
    {FontKind::CGA_8x8, "Px_IBM_CGA.ttf", 8},
    {FontKind::EGA_8x14, "Px_IBM_EGA8.ttf", 14},
    {FontKind::VGA_8x16, "Px_IBM_VGA8.ttf", 16},
    {FontKind::VGA_9x16, "Px_IBM_VGA9.ttf", 16},
    {FontKind::MDA_9x14, "Px_IBM_MDA.ttf", 14},
}};

const FontFile& file_of(FontKind kind) { return FONT_FILES[static_cast<size_t>(kind)]; }

static_assert([] {
    for (size_t i = 0; i < FONT_FILES.size(); ++i)
        if (static_cast<size_t>(FONT_FILES[i].kind) != i) return false;
    return true;
}(), "FONT_FILES is indexed by FontKind");

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw FontError("the PC fonts are missing or unreadable (" + what + ": " + path +
                    "); install the Debian package fonts-pc");
}

struct Library {
    FT_Library lib = nullptr;
    Library() { FT_Init_FreeType(&lib); }
    ~Library() { FT_Done_FreeType(lib); }
};

// Closes the face on every way out of rasterise_font, including the throws from fail.
struct Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// The glyph of one code page 437 byte at the font's native size, placed in
// its cell: the cell's top is the font's ascender, its left the pen origin.
void rasterise(FT_Face face, int ascender_px, uint8_t code, Font& font) {
    // Byte 00h has no glyph of its own in the conversions: it is a blank cell.
    if (code == 0) return;
    FT_UInt index = FT_Get_Char_Index(face, pc::cp437_to_unicode(code));
    // FFh may lack a glyph and then stays blank, as its rows start at zero; for other bytes a
    // missing glyph rejects the font.
    if (index == 0 && code != 0xFF) throw std::runtime_error("no glyph for a code page 437 byte");
    if (index == 0) return;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_MONOCHROME |
                                       FT_LOAD_TARGET_MONO) != 0)
        throw std::runtime_error("a glyph does not rasterise");
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned y = 0; y < bm.rows; ++y) {
        // bitmap_top counts up from the baseline, rows count down from the cell top: with
        // ascender_px 12 and bitmap_top 10, the bitmap starts at row 2.
        int row = ascender_px - g->bitmap_top + int(y);
        if (row < 0 || row >= font.height) continue;
        for (unsigned x = 0; x < bm.width; ++x) {
            int col = g->bitmap_left + int(x);
            if (col < 0 || col >= 16) continue;
            // Monochrome bitmaps pack eight dots a byte, leftmost in the high bit: x = 10 reads
            // bit 5 of byte 1.
            if ((bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1)
                font.rows[code][row] |= uint16_t(0x8000u >> col);
        }
    }
}

}  // namespace

Font rasterise_font(const std::string& path, int cell_height) {
    if (cell_height < 1 || cell_height > MAX_GLYPH_HEIGHT) fail(path, "cells of 1 to 16 lines only");
    std::string why;
    if (!freetype::load(why)) throw FontError(why + "; install the Debian package libfreetype6");
    // Constructed only after load succeeds, because its constructor already calls through the
    // function table.
    static Library library;
    if (library.lib == nullptr) fail(path, "FreeType does not start");
    Face f;
    if (FT_New_Face(library.lib, path.c_str(), 0, &f.face) != 0) fail(path, "cannot open");
    if (FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0) fail(path, "no Unicode character map");
    // The conversions draw one dot per fixed number of font units: the cell's
    // scan lines span ascender to descender, so that is the native size.
    FT_Face face = f.face;
    // The descender is negative below the baseline, so subtracting it adds its depth. For example,
    // 1536 and -512 give a span of 2048; with 2048 units per EM and 16 lines, ppem is 16 and
    // ascender_px 12.
    int span = face->ascender - face->descender;
    if (span <= 0) fail(path, "no vertical metrics");
    FT_UInt ppem = FT_UInt(face->units_per_EM * cell_height / span);
    if (FT_Set_Pixel_Sizes(face, 0, ppem) != 0) fail(path, "cannot be set to its size");
    int ascender_px = face->ascender * cell_height / span;

    Font font;
    font.height = cell_height;
    FT_UInt a = FT_Get_Char_Index(face, 'A');
    if (a == 0 || FT_Load_Glyph(face, a, FT_LOAD_NO_HINTING) != 0) fail(path, "no glyph A");
    // The advance is in 64ths of a pixel, so 576 gives a width of 9; A's advance stands for the
    // whole font.
    font.width = int(face->glyph->advance.x >> 6);
    try {
        for (int code = 0; code < 256; ++code) rasterise(face, ascender_px, uint8_t(code), font);
    } catch (const std::runtime_error& e) {
        fail(path, e.what());
    }
    return font;
}

std::string font_path(FontKind kind) {
    const char* dir = host::settings::value(host::settings::FONT_DIR);
    std::string folder = dir != nullptr ? dir : VYX_DEFAULT_FONT_DIR;
    return folder + "/" + file_of(kind).file;
}

const Font& rom_font(FontKind kind) {
    static std::mutex guard;
    static std::array<std::unique_ptr<Font>, FONT_FILES.size()> fonts;
    std::lock_guard<std::mutex> lock(guard);
    auto& slot = fonts[static_cast<size_t>(kind)];
    // If loading throws, the slot stays empty and the next call tries again. Once filled it is
    // never replaced, so returned references stay valid.
    if (!slot) slot = std::make_unique<Font>(rasterise_font(font_path(kind), file_of(kind).cell_height));
    return *slot;
}

}  // namespace vyx::render
