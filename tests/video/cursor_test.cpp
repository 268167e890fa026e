// The cursor, screen clear and text rows, through the video BIOS.
#include <gtest/gtest.h>

#include <string>

#include "tests/video/video_fixture.h"

namespace vyx {
namespace {

using pc::Adapter;
using testing::machine;
using testing::Session;

// Sets the cursor, clears the screen and loads fonts through the library, then checks the outcome
// in the BIOS data area, through the host's view and through the library's own getters. Going to
// the data area directly keeps a setter and getter that share a mistake from agreeing with each
// other. Rows and columns are 1-based in the library and 0-based in the data area. The font tests
// depend on order: the cursor shape and the emulation bit are put in a known state before the font
// is loaded, and compared afterwards.
uint16_t shape_word() { return pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE)); }
uint8_t ega_info() { return pc::peekb(pc::bda::at(pc::bda::EGA_INFO)); }

TEST(CursorShape, ZeroZeroHidesTheCursorOtherPairsGoAsGiven) {
    Session pc;
    set_cursor_shape(6, 7);
    // The start line is in the high byte and the end line in the low byte.
    EXPECT_EQ(shape_word(), 0x0607);
    EXPECT_TRUE(host::cursor_visible());
    // -1 is no scan line, so an output that was left unwritten would fail the checks.
    int start = -1, end = -1;
    get_cursor_shape(&start, &end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 7);

    set_cursor_shape(0, 0);
    EXPECT_EQ(shape_word(), 0x1000) << "sent as start 16, end 0";
    EXPECT_FALSE(host::cursor_visible());
    EXPECT_EQ(video_ready(), 1) << "the cursor operations start the context";
}

TEST(CursorPosition, IsOneBasedOnTheDisplayedPage) {
    Session pc(machine(Adapter::EGA));
    set_cursor(5, 10);
    int row = 0, col = 0;
    get_cursor(&row, &col);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 10);
    int hr = 0, hc = 0;
    host::cursor_position(hr, hc);
    EXPECT_EQ(hr, 5);
    EXPECT_EQ(hc, 10);

    // With page 2 on display, the cursor operations follow page 2.
    show_page(2);
    set_cursor(3, 4);
    // The data area keeps one word per page, row in the high byte, so page 2 is 4 bytes in and (3,
    // 4) is stored as 0203h. Page 0 still holds (5, 10) as 0409h.
    EXPECT_EQ(pc::peekw(pc::bda::at(pc::bda::CURSOR_POS + 2 * 2)), 0x0203);
    EXPECT_EQ(pc::peekw(pc::bda::at(pc::bda::CURSOR_POS)), 0x0409) << "page 0 keeps its cursor";
}

TEST(CursorChar, ReadsTheWorkingPageAtItsCursor) {
    Session pc(machine(Adapter::VGA));
    // Both pages get a different letter in the same cell, so the letter read back tells which page
    // was used.
    qputc(1, 1, 7, 0, 'd');
    ASSERT_EQ(set_page(1), 1);
    qputc(1, 1, 7, 0, 'w');
    EXPECT_EQ(get_cursor_char(), 'w') << "page 1's cursor is at its home cell";
    set_page(0);
    set_cursor(1, 1);
    EXPECT_EQ(get_cursor_char(), 'd');
    qputc(1, 2, 7, 0, 0xDB);
    set_cursor(1, 2);
    // As a signed char DBh would come back as -37 instead of 219.
    EXPECT_EQ(get_cursor_char(), 0xDB) << "widened without sign";
}

TEST(Cls, BlanksEveryRowInLightGreyAndHomesTheCursor) {
    for (int font : {0, 8}) {
        SCOPED_TRACE(font);
        Session pc(machine(Adapter::VGA));
        // The font has to be loaded before the fill and the clear, because it decides how many
        // rows cls must blank; 0 keeps the font of the mode.
        if (font != 0) set_font_rows(0, font);
        testing::fill_video_memory();
        // The cursor is moved away from home first, or the check at the end would pass without cls
        // doing anything.
        set_cursor(10, 10);
        cls();
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        EXPECT_EQ(rows, font == 8 ? 50 : 25);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= 80; ++c)
                ASSERT_EQ(testing::cell_at(r, c), 0x0720) << r << "," << c;
        }
        EXPECT_NE(testing::cell_at(rows + 1, 1), 0x0720) << "only the screen's rows";
        int row = 0, col = 0;
        get_cursor(&row, &col);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
    }
}

TEST(FontRows, LoadsSetTheRowsTheEmulationBitAndKeepTheCursorShape) {
    struct Case {
        Adapter adapter;
        int height;
        int rows;
        bool emulation_off;
    };
    // The rows are the scan lines of the text mode divided by the height: 350 / 8 = 43 and 350 /
    // 14 = 25 on the EGA, 400 / 8 = 50, 400 / 14 = 28 and 400 / 16 = 25 on the VGA. The bit is
    // expected for the 8-line fonts alone.
    const Case cases[] = {
        {Adapter::EGA, 8, 43, true},   {Adapter::EGA, 14, 25, false}, {Adapter::VGA, 8, 50, true},
        {Adapter::VGA, 14, 28, false}, {Adapter::VGA, 16, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " 8x" + std::to_string(c.height));
        Session pc(machine(c.adapter));
        // Start from the other state of the emulation bit.
        uint8_t info = ega_info();
        pc::pokeb(pc::bda::at(pc::bda::EGA_INFO), c.emulation_off ? info & ~1 : info | 1);
        set_cursor_shape(2, 5);
        set_font_rows(0, c.height);
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(ega_info() & 1, c.emulation_off ? 1 : 0);
        EXPECT_EQ(ega_info() & ~1, info & ~1) << "the other bits stay";
        int start = 0, end = 0;
        get_cursor_shape(&start, &end);
        EXPECT_EQ(start, 2);
        EXPECT_EQ(end, 5);
    }
}

TEST(FontRows, DoNothingWhereTheyDoNotApply) {
    struct Case {
        Adapter adapter;
        int height;
    };
    // Either the adapter takes no font (MDA, CGA) or the height is not one it offers, such as 16
    // on an EGA.
    const Case cases[] = {{Adapter::MDA, 8},  {Adapter::CGA, 8},  {Adapter::CGA, 14},
                          {Adapter::EGA, 16}, {Adapter::EGA, 12}, {Adapter::VGA, 12},
                          {Adapter::VGA, 0},  {Adapter::VGA, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " height " +
                     std::to_string(c.height));
        Session pc(machine(c.adapter));
        set_cursor_shape(3, 4);
        // Taken after the shape is set, so the data area already includes that change. The two
        // call counts cover what a snapshot misses: a BIOS call that stores the values already
        // there.
        auto memory = testing::conventional_snapshot();
        uint32_t font_calls = pc::stats().int86_calls[0x10][0x11];
        uint32_t shape_calls = pc::stats().int86_calls[0x10][0x01];
        set_font_rows(0, c.height);
        EXPECT_EQ(pc::stats().int86_calls[0x10][0x11], font_calls);
        EXPECT_EQ(pc::stats().int86_calls[0x10][0x01], shape_calls) << "the cursor is not touched";
        EXPECT_TRUE(testing::conventional_snapshot() == memory) << "the data area changed";
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        EXPECT_EQ(rows, 25);
    }
}

TEST(FontRows, AHiddenCursorStaysHidden) {
    Session pc(machine(Adapter::VGA));
    set_cursor_shape(0, 0);
    // The BIOS reads back the hidden shape as start 10h; a shape stored as
    // (0, 0) goes through the hiding rule again.
    pc::pokew(pc::bda::at(pc::bda::CURSOR_SHAPE), 0x0000);
    // Loading a font puts the earlier shape back through the same rule as set_cursor_shape, which
    // turns (0, 0) into start 16 rather than passing it on as it stands.
    set_font_rows(0, 8);
    EXPECT_EQ(shape_word(), 0x1000);
    EXPECT_FALSE(host::cursor_visible());
}

}  // namespace
}  // namespace vyx
