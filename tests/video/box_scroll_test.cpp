// Box frames and region scrolling.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/video/video_fixture.h"

namespace vyx {
namespace {

using pc::Adapter;
using testing::attr_at;
using testing::cell_at;
using testing::char_at;
using testing::machine;
using testing::row_text;
using testing::Session;

// Draws frames with qbox and scrolls rectangles with qscroll, then reads video memory back as
// glyphs, attributes or whole cells and compares it with a stated picture. The frame tests start
// from memory filled with this cell, so a cell that was not drawn still reads 7A2Eh. The scrolling
// tests give each row its own letter, so a moved row shows where it came from. A test that draws
// twice has to refill in between, or the first result would show through in the second. The last
// test counts retrace waits on a CGA instead of looking at cells.
constexpr uint16_t BACKGROUND = 0x7A2E;

class Frames : public ::testing::Test {
  protected:
    Session pc{machine(Adapter::VGA)};
    void SetUp() override { testing::fill_video_memory(BACKGROUND); }
};

// The screens below are rows of glyphs around the drawing; '.' is the
// background cell (2Eh in 7Ah), which no frame writes.
std::string area(int top, int left, int bottom, int right) {
    // The leading newline matches the one that follows R"( in the raw strings, so the pictures can
    // start on a line of their own.
    return "\n" + testing::area_text(top, left, bottom, right);
}

TEST_F(Frames, EachStyleDrawsItsCharactersOnTheRingOnly) {
    const struct {
        int style;
        const char* screen;
    } styles[] = {
        {0, R"(
..........
.╔══════╗.
.║......║.
.║......║.
.║......║.
.╚══════╝.
..........
)"},
        {1, R"(
..........
.┌──────┐.
.│......│.
.│......│.
.│......│.
.└──────┘.
..........
)"},
        {2, R"(
..........
.╒══════╕.
.│......│.
.│......│.
.│......│.
.╘══════╛.
..........
)"},
        {3, R"(
..........
.╓──────╖.
.║......║.
.║......║.
.║......║.
.╙──────╜.
..........
)"},
        {4, R"(
..........
.        .
. ...... .
. ...... .
. ...... .
.        .
..........
)"},
    };
    // The frame in yellow on blue, on the ring of rows 3-7, columns 5-12.
    const std::string attributes = R"(
7A7A7A7A7A7A7A7A7A7A
7A1E1E1E1E1E1E1E1E7A
7A1E7A7A7A7A7A7A1E7A
7A1E7A7A7A7A7A7A1E7A
7A1E7A7A7A7A7A7A1E7A
7A1E1E1E1E1E1E1E1E7A
7A7A7A7A7A7A7A7A7A7A
)";
    // A style added without a picture fails to compile here rather than going untested.
    static_assert(std::size(styles) == FRAME_STYLE_COUNT, "every style's screen is stated");
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        // All styles draw on the same ring, so without the refill a cell that one style failed to
        // write would still hold the glyph of the style before.
        testing::fill_video_memory(BACKGROUND);
        set_frame_style(s.style);
        set_frame_colors(14, 1);
        EXPECT_EQ(qbox(3, 5, 7, 12), 1);
        // The area read is one cell larger than the frame on every side (rows 2-8 around 3-7,
        // columns 4-13 around 5-12), which shows a write outside the ring as well as one inside
        // it.
        EXPECT_EQ(area(2, 4, 8, 13), s.screen);
        EXPECT_EQ("\n" + testing::area_attributes(2, 4, 8, 13), attributes);
    }
}

// The frame glyphs take several bytes each in a string, so std::string's count-and-char
// constructor cannot repeat them.
std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(Frames, AFullScreenFrameHasItsCornersAndEdges) {
    EXPECT_EQ(qbox(1, 1, 25, 80), 1);
    // The edge is what the two corners leave: 80 - 2 = 78 glyphs across, and 25 - 2 = 23 down in
    // the checks below.
    EXPECT_EQ(area(1, 1, 1, 80), "\n╔" + times(78, "═") + "╗\n");
    EXPECT_EQ(area(25, 1, 25, 80), "\n╚" + times(78, "═") + "╝\n");
    EXPECT_EQ(area(1, 1, 25, 2), "\n╔═\n" + times(23, "║.\n") + "╚═\n");
    EXPECT_EQ(area(1, 79, 25, 80), "\n═╗\n" + times(23, ".║\n") + "═╝\n");
    EXPECT_EQ(cell_at(2, 2), BACKGROUND);
    EXPECT_EQ(attr_at(1, 1), 0x07) << "the frame colours start light grey on black";
}

TEST_F(Frames, TwoRowOrTwoColumnFramesAreOnlyCorners) {
    // Rows 5 and 6 hold the corners, which leaves 6 - 5 - 1 = 0 rows for the vertical edges; a run
    // of length zero has to write nothing.
    qbox(5, 5, 6, 20);
    EXPECT_EQ(area(4, 4, 7, 21), R"(
..................
.╔══════════════╗.
.╚══════════════╝.
..................
)") << "no vertical edge cell between the corners";
    // The first frame also crossed column 7, which the next picture expects to be background.
    testing::fill_video_memory(BACKGROUND);
    qbox(5, 5, 15, 6);
    EXPECT_EQ(area(4, 4, 16, 7), R"(
....
.╔╗.
.║║.
.║║.
.║║.
.║║.
.║║.
.║║.
.║║.
.║║.
.║║.
.╚╝.
....
)") << "no horizontal edge cell between the corners";
}

TEST_F(Frames, SettingsIgnoreBadStylesAndCutColoursToFourBits) {
    set_frame_style(2);
    // Valid styles run from 0 to FRAME_STYLE_COUNT - 1, so the count itself is the first value
    // refused, and a refusal keeps the style set before.
    set_frame_style(FRAME_STYLE_COUNT);
    EXPECT_EQ(box_style, 2);
    set_frame_style(-1);
    EXPECT_EQ(box_style, 2);
    // 17 & 15 = 1 and 18 & 15 = 2, which gives the attribute 2 * 16 + 1 = 21h checked at the end.
    set_frame_colors(17, 18);
    EXPECT_EQ(box_fg, 1);
    EXPECT_EQ(box_bg, 2);
    // A style stored directly out of range draws as style 0 and is reset.
    box_style = 9;
    qbox(2, 2, 4, 4);
    EXPECT_EQ(box_style, 0);
    EXPECT_EQ(char_at(2, 2), 0xC9);
    EXPECT_EQ(attr_at(2, 2), 0x21);
}

TEST_F(Frames, ACornerOffTheScreenLeavesAGapAndTheAnswerIs1) {
    EXPECT_EQ(qbox(20, 70, 26, 81), 1);
    // The frame's right column and bottom row lie off the screen: the top
    // edge runs to the last column, the left edge to the last row.
    EXPECT_EQ(area(19, 68, 25, 80), R"(
.............
..╔══════════
..║..........
..║..........
..║..........
..║..........
..║..........
)");
    // In memory, column 81 of row 20 is the same cell as column 1 of row 21, so a top-right corner
    // written without a check would land here.
    EXPECT_EQ(cell_at(21, 1), BACKGROUND) << "the top edge does not wrap to the next row";
}

// ---------------------------------------------------------------- scrolling

class Scrolling : public ::testing::Test {
  protected:
    Session pc{machine(Adapter::VGA)};
    // Tests also call this by hand between scrolls to put the letters back.
    void SetUp() override {
        // Each row is its letter repeated: row 1 "AAA...", row 2 "BBB..."
        for (int r = 1; r <= 25; ++r) qhline(r, 1, 7, 0, 'A' + r - 1, 80);
    }
    // The letter a row shows at a column.
    static char at(int row, int col) { return static_cast<char>(char_at(row, col)); }
};

TEST_F(Scrolling, ZeroRowsChangesNothingWhateverTheRectangle) {
    auto before = testing::video_snapshot();
    EXPECT_EQ(qscroll(2, 5, 10, 20, 7, 0, 0), 1);
    EXPECT_EQ(qscroll(-50, -50, 100, 200, 7, 0, 0), 1);
    EXPECT_EQ(testing::video_snapshot(), before);
}

TEST_F(Scrolling, UpAndDownByOneShiftTheRectangleOnly) {
    // A negative count moves the text up. Row r then shows the letter of row r + 1: row 2 shows
    // 'C'. The row that comes free at the bottom is blanked in 14 on 1, which is 1Eh.
    EXPECT_EQ(qscroll(2, 5, 10, 20, 14, 1, -1), 1);
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(row_text(r, 5, 16), std::string(16, char('A' + r))) << r;
    EXPECT_EQ(row_text(10, 5, 16), std::string(16, ' '));
    EXPECT_EQ(attr_at(10, 5), 0x1E);
    // Columns 4 and 21 are the neighbours of the rectangle's columns 5-20 and must keep their
    // letters.
    for (int r = 1; r <= 11; ++r) {
        EXPECT_EQ(at(r, 4), 'A' + r - 1) << r;
        EXPECT_EQ(at(r, 21), 'A' + r - 1) << r;
    }
    EXPECT_EQ(at(11, 5), 'K');

    SetUp();
    // Downwards, row r shows the letter of row r - 1, so row 3 shows 'B', and the blank row is the
    // top one.
    EXPECT_EQ(qscroll(2, 5, 10, 20, 7, 0, 1), 1);
    EXPECT_EQ(row_text(2, 5, 16), std::string(16, ' '));
    for (int r = 3; r <= 10; ++r)
        EXPECT_EQ(row_text(r, 5, 16), std::string(16, char('A' + r - 2))) << r;
    EXPECT_EQ(at(1, 5), 'A');
    EXPECT_EQ(at(11, 5), 'K');
}

TEST_F(Scrolling, ByTheHeightOrMoreBlanksTheRectangle) {
    // The rectangle is 7 - 3 + 1 = 5 rows high, so 5 is the smallest count that leaves no row to
    // move; the sign makes no difference from there on.
    for (int n : {5, 6, 40, -5, -1000}) {
        SCOPED_TRACE(n);
        SetUp();
        EXPECT_EQ(qscroll(3, 10, 7, 30, 15, 4, n), 1);
        for (int r = 3; r <= 7; ++r) EXPECT_EQ(row_text(r, 10, 21), std::string(21, ' ')) << r;
        EXPECT_EQ(attr_at(5, 20), 0x4F);
        EXPECT_EQ(at(2, 10), 'B');
        EXPECT_EQ(at(8, 10), 'H');
    }
    SetUp();
    qscroll(4, 1, 4, 80, 7, 0, 1);
    EXPECT_EQ(row_text(4, 1, 80), std::string(80, ' ')) << "a one-row rectangle is blanked";
}

TEST_F(Scrolling, RectanglesOverTheEdgesSlideBackOntoTheScreen) {
    // The rectangle keeps its width of 16 and moves left by 5 until its right edge is column 80;
    // it is not cut to columns 70-80.
    EXPECT_EQ(qscroll(1, 70, 3, 85, 7, 0, -1), 1) << "columns 70-85 are scrolled as 65-80";
    EXPECT_EQ(at(1, 65), 'B');
    EXPECT_EQ(at(1, 80), 'B');
    EXPECT_EQ(at(1, 64), 'A');
    EXPECT_EQ(at(3, 65), ' ');

    SetUp();
    EXPECT_EQ(qscroll(20, 1, 27, 10, 7, 0, 1), 1) << "rows 20-27 are scrolled as 18-25";
    EXPECT_EQ(at(18, 1), ' ');
    EXPECT_EQ(at(19, 1), 'R');
    EXPECT_EQ(at(25, 1), 'X');
    EXPECT_EQ(at(17, 1), 'Q');
}

TEST(ScrollingOnACga, EachPassWaitsForRetraceAsTheRowMovesSay) {
    Session pc(machine(Adapter::CGA));
    // Counting starts after the session is up, so that waits from starting the machine stay out of
    // the total.
    pc::reset_stats();
    // 25 rows of 80 up by 2: each pass moves 24 rows (9 waits) and blanks
    // one (1 wait).
    EXPECT_EQ(qscroll(1, 1, 25, 80, 7, 0, -2), 1);
    // Two passes of 9 + 1 waits. The total holds because a scroll by 2 is done as two scrolls by
    // 1; moving the rows once by two would wait less often.
    EXPECT_EQ(pc::stats().retrace_waits, 20u);
}

}  // namespace
}  // namespace vyx
