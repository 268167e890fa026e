// Box frames and region scrolling.
#include <gtest/gtest.h>

#include <string>

#include "tests/video/video_fixture.h"

namespace vyx {
namespace {

using pc::Adapter;
using testing::attr_of;
using testing::cell_of;
using testing::char_of;
using testing::machine;
using testing::row_text;
using testing::Session;

constexpr uint16_t BACKGROUND = 0x7A2E;

class Frames : public ::testing::Test {
  protected:
    Session pc{machine(Adapter::VGA)};
    void SetUp() override { testing::paint_background(BACKGROUND); }
};

TEST_F(Frames, EachStyleDrawsItsCharactersOnTheRingOnly) {
    struct Style {
        int style;
        uint8_t tl, tr, bl, br, horiz, vert;
    };
    const Style styles[] = {
        {0, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA}, {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
        {2, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3}, {3, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
        {4, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    };
    for (const Style& s : styles) {
        SCOPED_TRACE(s.style);
        testing::paint_background(BACKGROUND);
        set_frame_style(s.style);
        set_frame_colors(14, 1);
        EXPECT_EQ(qbox(3, 5, 7, 12), 1);
        for (int r = 2; r <= 8; ++r) {
            for (int c = 4; c <= 13; ++c) {
                bool top = r == 3, bottom = r == 7, left = c == 5, right = c == 12;
                bool ring = (top || bottom) && c >= 5 && c <= 12;
                ring = ring || ((left || right) && r >= 3 && r <= 7);
                if (!ring) {
                    EXPECT_EQ(cell_of(r, c), BACKGROUND) << r << "," << c;
                    continue;
                }
                int want = top && left       ? s.tl
                           : top && right    ? s.tr
                           : bottom && left  ? s.bl
                           : bottom && right ? s.br
                           : top || bottom   ? s.horiz
                                             : s.vert;
                EXPECT_EQ(char_of(r, c), want) << r << "," << c;
                EXPECT_EQ(attr_of(r, c), 0x1E) << r << "," << c;
            }
        }
    }
}

TEST_F(Frames, AFullScreenFrameHasItsCornersAndEdges) {
    EXPECT_EQ(qbox(1, 1, 25, 80), 1);
    EXPECT_EQ(char_of(1, 1), 0xC9);
    EXPECT_EQ(char_of(1, 80), 0xBB);
    EXPECT_EQ(char_of(25, 1), 0xC8);
    EXPECT_EQ(char_of(25, 80), 0xBC);
    for (int row : {1, 25}) EXPECT_EQ(row_text(row, 2, 79), std::string(78, char(0xCD))) << row;
    for (int col : {1, 80}) {
        int bars = 0;
        for (int r = 1; r <= 25; ++r) bars += char_of(r, col) == 0xBA;
        EXPECT_EQ(bars, 23) << col;
    }
    EXPECT_EQ(cell_of(2, 2), BACKGROUND);
    EXPECT_EQ(attr_of(1, 1), 0x07) << "the frame colours start light grey on black";
}

TEST_F(Frames, TwoRowOrTwoColumnFramesAreOnlyCorners) {
    qbox(5, 5, 6, 20);
    EXPECT_EQ(char_of(5, 5), 0xC9);
    EXPECT_EQ(char_of(6, 5), 0xC8) << "no vertical edge cell between the corners";
    EXPECT_EQ(row_text(5, 6, 19), std::string(14, char(0xCD)));
    testing::paint_background(BACKGROUND);
    qbox(5, 5, 15, 6);
    EXPECT_EQ(char_of(5, 5), 0xC9);
    EXPECT_EQ(char_of(5, 6), 0xBB) << "no horizontal edge cell between the corners";
    EXPECT_EQ(char_of(10, 5), 0xBA);
    EXPECT_EQ(char_of(10, 6), 0xBA);
}

TEST_F(Frames, SettingsIgnoreBadStylesAndCutColoursToFourBits) {
    set_frame_style(2);
    set_frame_style(5);
    EXPECT_EQ(box_style, 2);
    set_frame_style(-1);
    EXPECT_EQ(box_style, 2);
    set_frame_colors(17, 18);
    EXPECT_EQ(box_fg, 1);
    EXPECT_EQ(box_bg, 2);
    // A style stored directly out of range draws as style 0 and is reset.
    box_style = 9;
    qbox(2, 2, 4, 4);
    EXPECT_EQ(box_style, 0);
    EXPECT_EQ(char_of(2, 2), 0xC9);
    EXPECT_EQ(attr_of(2, 2), 0x21);
}

TEST_F(Frames, ACornerOffTheScreenLeavesAGapAndTheAnswerIs1) {
    EXPECT_EQ(qbox(20, 70, 26, 81), 1);
    EXPECT_EQ(char_of(20, 70), 0xC9);
    EXPECT_EQ(cell_of(21, 1), BACKGROUND) << "the top edge does not wrap to the next row";
    EXPECT_EQ(row_text(20, 71, 80), std::string(10, char(0xCD)));
    EXPECT_EQ(char_of(25, 70), 0xBA);
}

// ---------------------------------------------------------------- scrolling

class Scrolling : public ::testing::Test {
  protected:
    Session pc{machine(Adapter::VGA)};
    void SetUp() override {
        // Each row is its letter repeated: row 1 "AAA...", row 2 "BBB..."
        for (int r = 1; r <= 25; ++r) qhline(r, 1, 7, 0, 'A' + r - 1, 80);
    }
    // The letter a row shows at a column.
    static char at(int row, int col) { return static_cast<char>(char_of(row, col)); }
};

TEST_F(Scrolling, ZeroRowsChangesNothingWhateverTheRectangle) {
    auto before = testing::video_snapshot();
    EXPECT_EQ(qscroll(2, 5, 10, 20, 7, 0, 0), 1);
    EXPECT_EQ(qscroll(-50, -50, 100, 200, 7, 0, 0), 1);
    EXPECT_EQ(testing::video_snapshot(), before);
}

TEST_F(Scrolling, UpAndDownByOneShiftTheRectangleOnly) {
    EXPECT_EQ(qscroll(2, 5, 10, 20, 14, 1, -1), 1);
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(row_text(r, 5, 20), std::string(16, char('A' + r))) << r;
    EXPECT_EQ(row_text(10, 5, 20), std::string(16, ' '));
    EXPECT_EQ(attr_of(10, 5), 0x1E);
    for (int r = 1; r <= 11; ++r) {
        EXPECT_EQ(at(r, 4), 'A' + r - 1) << r;
        EXPECT_EQ(at(r, 21), 'A' + r - 1) << r;
    }
    EXPECT_EQ(at(11, 5), 'K');

    SetUp();
    EXPECT_EQ(qscroll(2, 5, 10, 20, 7, 0, 1), 1);
    EXPECT_EQ(row_text(2, 5, 20), std::string(16, ' '));
    for (int r = 3; r <= 10; ++r)
        EXPECT_EQ(row_text(r, 5, 20), std::string(16, char('A' + r - 2))) << r;
    EXPECT_EQ(at(1, 5), 'A');
    EXPECT_EQ(at(11, 5), 'K');
}

TEST_F(Scrolling, ByTheHeightOrMoreBlanksTheRectangle) {
    for (int n : {5, 6, 40, -5, -1000}) {
        SCOPED_TRACE(n);
        SetUp();
        EXPECT_EQ(qscroll(3, 10, 7, 30, 15, 4, n), 1);
        for (int r = 3; r <= 7; ++r) EXPECT_EQ(row_text(r, 10, 30), std::string(21, ' ')) << r;
        EXPECT_EQ(attr_of(5, 20), 0x4F);
        EXPECT_EQ(at(2, 10), 'B');
        EXPECT_EQ(at(8, 10), 'H');
    }
    SetUp();
    qscroll(4, 1, 4, 80, 7, 0, 1);
    EXPECT_EQ(row_text(4, 1, 80), std::string(80, ' ')) << "a one-row rectangle is blanked";
}

TEST_F(Scrolling, RectanglesOverTheEdgesSlideBackOntoTheScreen) {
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
    pc::reset_stats();
    // 25 rows of 80 up by 2: each pass moves 24 rows (9 waits) and blanks
    // one (1 wait).
    EXPECT_EQ(qscroll(1, 1, 25, 80, 7, 0, -2), 1);
    EXPECT_EQ(pc::stats().retrace_waits, 20u);
}

}  // namespace
}  // namespace vyx
