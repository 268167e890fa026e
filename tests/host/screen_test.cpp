/*
 * Checks the code page 437 conversions, then the host functions that read text, attributes and the
 * cursor from an emulated PC's screen. The reader tests start a machine with a Session, store
 * cells straight into video memory with put or change state through int 10h, and compare what the
 * host functions return. put counts rows and columns from 0 while the host functions count from 1,
 * so a cell put at (49, 0) is read back from row 50, column 1. The Session has to be alive while
 * put runs, since the width and page size come from that machine's data area, and its end powers
 * the machine off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "host/screen.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "tests/pc/service_call.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using pc::Adapter;
using testing::Session;

using testing::int10;

// Writes `text` at 0-based (row, col) of `page` in attribute `attr`.
void put(int row, int col, const std::string& text, uint8_t attr = 0x07, int page = 0) {
    uint16_t seg = static_cast<uint16_t>(pc::video_base() >> 4);
    uint16_t cols = pc::peekw(pc::bda::at(pc::bda::COLUMNS));
    // Pages start page_size bytes apart, which is read from the machine and not worked out from
    // rows and columns.
    uint16_t page_size = pc::peekw(pc::bda::at(pc::bda::PAGE_SIZE));
    for (size_t i = 0; i < text.size(); ++i) {
        // A cell takes two bytes. On a 40-column screen row 1, column 0 of page 0 is (1 * 40 + 0)
        // * 2 = offset 80. Text longer than the row simply runs on into the next one.
        auto at = static_cast<uint16_t>(page * page_size + (row * cols + col + int(i)) * 2);
        // The attribute is the high byte and the character the low one. The cast to uint8_t
        // matters for codes from 80h up: a signed char such as C9h would otherwise be
        // sign-extended and its set bits would overwrite the attribute.
        pc::pokew({seg, at}, static_cast<uint16_t>(attr << 8 | static_cast<uint8_t>(text[i])));
    }
}

// ---------------------------------------------------------------- code page 437

TEST(CodePage437, GlyphsOfControlCodesBoxesAndLetters) {
    struct Glyph {
        uint8_t byte;
        const char* utf8;
    };
    // Samples from each region of the table: the control codes, which have pictures here, ASCII,
    // accented letters, boxes and symbols. Bytes 00h and 20h both give a space, while FFh gives a
    // no-break space.
    const Glyph glyphs[] = {
        {0x00, " "},  {0x01, "☺"}, {0x03, "♥"}, {0x07, "•"}, {0x0A, "◙"}, {0x0D, "♪"},
        {0x10, "►"},  {0x18, "↑"}, {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},
        {0x7E, "~"},  {0x7F, "⌂"}, {0x80, "Ç"}, {0x9B, "¢"}, {0x9E, "₧"}, {0xA9, "⌐"},
        {0xB0, "░"},  {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"}, {0xC4, "─"}, {0xC9, "╔"},
        {0xCD, "═"},  {0xD5, "╒"}, {0xDA, "┌"}, {0xDB, "█"}, {0xDF, "▀"}, {0xE0, "α"},
        {0xE1, "ß"},  {0xE6, "µ"}, {0xEE, "ε"}, {0xF0, "≡"}, {0xF9, "∙"}, {0xFA, "·"},
        {0xFB, "√"},  {0xFE, "■"}, {0xFF, "\u00A0"},
    };
    for (const Glyph& g : glyphs)
        EXPECT_EQ(host::cp437_to_utf8(g.byte), g.utf8) << "byte " << int(g.byte);
}

TEST(CodePage437, EveryByteHasItsOwnPrintableGlyph) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shows as a space, the same glyph as 20h, and would fail the
    // uniqueness check.
    for (int b = 1; b < 256; ++b) {
        char32_t c = host::cp437_to_unicode(static_cast<uint8_t>(b));
        EXPECT_GE(c, U' ') << "byte " << b << " maps to a control character";
        // The C1 controls end at 9Fh, so the no-break space of byte FFh, U+00A0, just passes.
        EXPECT_FALSE(c >= 0x7F && c < 0xA0) << "byte " << b << " maps to a C1 control";
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " repeats a glyph";
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(c, char32_t(b)) << "ASCII is itself";
        }
    }
}

TEST(CodePage437, Utf8EncodingBySize) {
    struct Case {
        char32_t code_point;
        std::string bytes;
    };
    // One code point for each UTF-8 length, from one byte to four.
    const Case cases[] = {
        {U'A', "A"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u2554', "\xE2\x95\x94"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty string shows that append_utf8 adds to what is there and does
        // not replace it.
        std::string out = "x";
        host::append_utf8(out, c.code_point);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << uint32_t(c.code_point);
    }
}

// ---------------------------------------------------------------- reading the page

TEST(ScreenReader, DumpsTheDisplayedPageAsText) {
    Session s(testing::machine(Adapter::CGA, 1));  // 40 x 25
    put(0, 0, "\xC9\xCD\xCD\xBB");
    put(1, 0, "\xBA" "hi\xBA", 0x1E);
    put(2, 0, "\xC8\xCD\xCD\xBC");
    put(3, 38, "\x01!");
    std::string text = host::screen_text();
    // The dump drops trailing blanks but keeps leading ones, hence the 38 spaces before the face
    // in row 4. Rows 5 to 25 hold nothing and still give one newline each.
    std::string expected = "╔══╗\n║hi║\n╚══╝\n" + std::string(38, ' ') + "☺!\n";
    for (int row = 5; row <= 25; ++row) expected += "\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(host::row_text(2), "║hi║" + std::string(36, ' ')) << "a row keeps every column";
}

TEST(ScreenReader, AttributeLinesFollowEachRow) {
    Session s(testing::machine(Adapter::CGA, 1));
    put(0, 0, "ab", 0x1E);
    put(0, 39, "z", 0xCF);
    std::string text = host::screen_text(true);
    std::string row1_attrs = "1E1E" + std::string(37 * 2, ' ') + "CF";
    // The 37 untouched cells between "ab" and "z" carry attribute 07h. Each cell takes two hex
    // digits, so the attribute line is 80 characters long for 40 columns.
    for (size_t i = 4; i < 4 + 37 * 2; i += 2) row1_attrs.replace(i, 2, "07");
    // The last newline is the empty text line of row 2.
    std::string head = "ab" + std::string(37, ' ') + "z\n" + row1_attrs + "\n\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // 25 rows, each with a text line and an attribute line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);
}

TEST(ScreenReader, CellsComeFromTheDisplayedPageOnly) {
    Session s(testing::machine(Adapter::EGA));
    put(0, 0, "zero");
    put(0, 0, "five", 0x4F, 5);
    EXPECT_EQ(host::char_at(1, 1), 'z');
    // Function 05h selects display page 5. Until then the reader sees page 0, although page 5 is
    // already written.
    int10(0x0505);
    EXPECT_EQ(host::displayed_page(), 5);
    EXPECT_EQ(host::row_text(1).substr(0, 4), "five");
    EXPECT_EQ(host::attr_at(1, 1), 0x4F);
    // Column 2 holds the "i" of "five": attribute 4Fh above character 69h.
    EXPECT_EQ(host::cell_at(1, 2), 0x4F69);
}

TEST(ScreenReader, OutOfRangeCellsReadAsZero) {
    Session s(testing::machine(Adapter::VGA));
    put(0, 0, "A");
    struct Where {
        int row, col;
    };
    // One step beyond each edge of the 25 x 80 screen, and a negative row.
    for (Where w : {Where{0, 1}, Where{1, 0}, Where{26, 1}, Where{1, 81}, Where{-3, 5}})
        EXPECT_EQ(host::cell_at(w.row, w.col), 0) << w.row << "," << w.col;
    EXPECT_EQ(host::cell_at(1, 1), 0x0741);
    // The last valid cell reads as a blank with attribute 07h, which tells a real empty cell from
    // the 0 given for one outside the screen.
    EXPECT_EQ(host::cell_at(25, 80), 0x0720);
}

TEST(ScreenReader, FollowsModeAndRowChanges) {
    struct Case {
        Adapter adapter;
        uint16_t ax;  // function 00h or 11h
        int rows, cols;
    };
    // The row count follows the font height: 8-line characters fit 43 times in the EGA's 350 lines
    // and 50 times in the VGA's 400, and 14-line ones 28 times. Mode 13h is graphics, so it has
    // columns but no text rows.
    const Case cases[] = {
        {Adapter::MDA, 0x0007, 25, 80}, {Adapter::CGA, 0x0000, 25, 40},
        {Adapter::EGA, 0x1112, 43, 80}, {Adapter::VGA, 0x1112, 50, 80},
        {Adapter::VGA, 0x1111, 28, 80}, {Adapter::VGA, 0x0013, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " AX " + std::to_string(c.ax));
        Session s(testing::machine(c.adapter));
        int10(c.ax);
        EXPECT_EQ(host::screen_rows(), c.rows);
        EXPECT_EQ(host::screen_cols(), c.cols);
        std::string text = host::screen_text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.rows);
    }
}

TEST(ScreenReader, LastRowOfATallScreenIsRead) {
    Session s(testing::machine(Adapter::VGA));
    int10(0x1112);
    put(49, 0, "bottom line", 0x70);
    EXPECT_EQ(host::row_text(50).substr(0, 11), "bottom line");
    EXPECT_EQ(host::attr_at(50, 11), 0x70);
}

TEST(ScreenReader, CursorPositionAndVisibility) {
    Session s(testing::machine(Adapter::VGA));
    int row = 0, col = 0;
    host::cursor_position(row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    // DX holds the row and column counted from 0: 18h is 24 and 09h is 9, read back as 25 and 10.
    int10(0x0200, 0x0000, 0, 0x1809);
    host::cursor_position(row, col);
    EXPECT_EQ(row, 25);
    EXPECT_EQ(col, 10);
    EXPECT_TRUE(host::cursor_visible());
    // Function 01h takes the cursor's first and last scan lines in CH and CL. A first line of 10h
    // with a last line of 0 hides it, and 06h to 07h brings it back.
    int10(0x0100, 0, 0x1000);
    EXPECT_FALSE(host::cursor_visible());
    int10(0x0100, 0, 0x0607);
    EXPECT_TRUE(host::cursor_visible());
}

TEST(ScreenReader, ReadsTheCardNotTheDataArea) {
    Session s(testing::machine(Adapter::VGA));
    put(0, 0, "real");
    pc::pokeb(pc::bda::at(pc::bda::ACTIVE_PAGE), 3);  // a program scribbles on the data area
    // Believing this byte would give 49 + 1 = 50 rows.
    pc::pokeb(pc::bda::at(pc::bda::ROWS_MINUS_1), 49);
    EXPECT_EQ(host::displayed_page(), 0);
    EXPECT_EQ(host::screen_rows(), 25);
    EXPECT_EQ(host::row_text(1).substr(0, 4), "real");
}

TEST(ScreenReader, AnOffMachineShowsNothingAndIsNotPoweredOnByReading) {
    {
        Session s(testing::machine(Adapter::VGA));
        put(0, 0, "left behind");
    }
    // The checks below mean something only if the closed Session really switched the machine off.
    ASSERT_FALSE(pc::powered());
    EXPECT_EQ(host::screen_rows(), 0);
    EXPECT_EQ(host::screen_cols(), 0);
    EXPECT_EQ(host::screen_text(), "");
    EXPECT_EQ(host::row_text(1), "");
    EXPECT_EQ(host::cell_at(1, 1), 0);
    EXPECT_FALSE(host::cursor_visible());
    // Checked again last, since any of the reads above could have started the machine.
    EXPECT_FALSE(pc::powered());
}

}  // namespace
}  // namespace vyx
