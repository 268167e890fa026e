// Quick screen writes at screen coordinates: centring, colours, the working
// page, the few checks of the screen's size, and graphics modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Writes text, runs, fills and colours at 1-based screen coordinates and checks the cells they
// leave, along with the 1 or 0 that each call answers. Memory is first filled with 7A2Eh, '.' in
// an attribute that the tests do not write, so untouched cells can be told from written ones. The
// first part looks at single operations on a VGA: placing, wrapping, colours and pages. The second
// part runs one shared list of operations on several adapters, in graphics modes where they must
// refuse and in text modes where they must work.
class QuickWrites : public ::testing::Test {
  protected:
    Session pc{machine(Adapter::VGA)};
    void SetUp() override { testing::fill_video_memory(); }
};

// The first column of row 1 that a write changed.
int first_written_column(int row = 1) {
    for (int c = 1; c <= 80; ++c) {
        if (cell_at(row, c) != 0x7A2E) return c;
    }
    // 0 is no column, so a write that changed nothing in the row cannot pass for a placed one.
    return 0;
}

TEST_F(QuickWrites, CenterPlacesTextByItsLength) {
    struct Case {
        const char* what;
        std::function<int()> write;
        int column;
    };
    // The expected column is 40 less half the length, rounded down: 10 and 11 characters both
    // start at 35, 9 at 36, and a single one at 40. The formatted case is measured after
    // expansion, "total=000042" being 12 characters.
    const Case cases[] = {
        {"10 characters", [] { return qputs(1, CENTER, 7, 0, "0123456789"); }, 35},
        {"11 characters", [] { return qputs(1, CENTER, 7, 0, "0123456789A"); }, 35},
        {"9 characters", [] { return qputs(1, CENTER, 7, 0, "012345678"); }, 36},
        {"1 character", [] { return qputs(1, CENTER, 7, 0, "x"); }, 40},
        {"a 12-character expansion",
         [] { return qprintf(1, CENTER, 7, 0, "%s=%06d", "total", 42); }, 34},
        {"a block line",
         [] {
             const char* lines[] = {"0123456789", nullptr};
             return qputs_block(1, CENTER, 7, 0, lines);
         },
         35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text left by the case before could start further left than the new text and be found in
        // its place.
        testing::fill_video_memory();
        EXPECT_EQ(c.write(), 1);
        EXPECT_EQ(first_written_column(), c.column);
    }
}

TEST_F(QuickWrites, VerticalCenterIsTheMiddleColumn) {
    // A vertical string is one cell wide, so its length plays no part and the column is 40 for any
    // text.
    EXPECT_EQ(qvputs(3, CENTER, 7, 0, "abc"), 1);
    EXPECT_EQ(char_at(3, 40), 'a');
    EXPECT_EQ(char_at(4, 40), 'b');
    EXPECT_EQ(char_at(5, 40), 'c');
    // CENTER is 99, which makes it a reserved column number; 100 is taken literally and runs on
    // past column 80.
    EXPECT_EQ(qvprintf(3, CENTER + 1, 7, 0, "%d", 12), 1) << "100 is an ordinary column";
    EXPECT_EQ(char_at(4, 20), '1') << "column 100 of row 3 is column 20 of row 4";
    EXPECT_EQ(char_at(5, 20), '2');
}

TEST_F(QuickWrites, BlocksCentreEachLineAndStopAtTheFirstRefusal) {
    const char* empty[] = {nullptr};
    auto before = testing::video_snapshot();
    EXPECT_EQ(qputs_block(5, CENTER, 7, 0, empty), 1);
    EXPECT_EQ(testing::video_snapshot(), before);

    const char* lines[] = {"ab", "abcdef", "abcdefghij", nullptr};
    EXPECT_EQ(qputs_block(5, CENTER, 7, 0, lines), 1);
    EXPECT_EQ(first_written_column(5), 39);
    EXPECT_EQ(first_written_column(6), 37);
    EXPECT_EQ(first_written_column(7), 35);

    // Lines go to rows 24, 25 and 26. The last one is refused and turns the answer to 0, but the
    // two lines already written stay.
    EXPECT_EQ(qputs_block(24, 1, 7, 0, lines), 0) << "the third line would be row 26";
    EXPECT_EQ(row_text(24, 1, 2), "ab");
    EXPECT_EQ(row_text(25, 1, 6), "abcdef");
}

TEST_F(QuickWrites, AttributesAreTheLowByteOfBackgroundTimes16PlusForeground) {
    struct Case {
        int fg, bg, attribute;
    };
    // The sum is not cut per colour, unlike set_frame_colors: foreground 16 spills into the
    // background and gives 10h, background 16 gives 256 + 1, whose low byte is 01h, and -1 gives
    // FFh.
    const Case cases[] = {{14, 1, 0x1E},  {15, 12, 0xCF}, {7, 0, 0x07},  {0, 7, 0x70},
                          {15, 15, 0xFF}, {16, 0, 0x10},  {1, 16, 0x01}, {-1, 0, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fg " << c.fg << " bg " << c.bg);
        qputc(1, 1, c.fg, c.bg, 'a');
        qputs(1, 2, c.fg, c.bg, "b");
        qhline(1, 3, c.fg, c.bg, 'c', 1);
        qattr(1, 4, c.fg, c.bg, 1);
        // Columns 1 to 4 were written by four different operations, which must agree on the
        // attribute.
        for (int col = 1; col <= 4; ++col) EXPECT_EQ(attr_at(1, col), c.attribute) << col;
    }
    EXPECT_EQ(qputc(2, 1, 7, 0, 0x1C9), 1);
    EXPECT_EQ(char_at(2, 1), 0xC9) << "characters are their low 8 bits";
}

TEST_F(QuickWrites, RunsAndStringsContinueOnTheNextRow) {
    // Three letters fit in columns 78-80 and the fourth lands in column 1 of the next row, as rows
    // follow each other in memory without a gap.
    qputs(3, 78, 7, 0, "wrap");
    EXPECT_EQ(row_text(3, 78, 3) + row_text(4, 1, 1), "wrap");
    qhline(5, 79, 2, 0, '-', 4);
    EXPECT_EQ(row_text(5, 79, 2) + row_text(6, 1, 2), "----");
    qvline(7, 1, 2, 0, '|', 3);
    EXPECT_EQ((std::string{char(char_at(7, 1)), char(char_at(8, 1)), char(char_at(9, 1))}), "|||");
    EXPECT_EQ(cell_at(10, 1), 0x7A2E);
}

TEST_F(QuickWrites, FillCoversTheRectangleOnly) {
    EXPECT_EQ(qfill(3, 4, 5, 8, 15, 1, '#'), 1);
    // One row and one column beyond the rectangle are checked on every side. Inside, 15 on 1 is
    // 1Fh and '#' is 23h.
    for (int r = 2; r <= 6; ++r) {
        for (int c = 3; c <= 9; ++c) {
            bool inside = r >= 3 && r <= 5 && c >= 4 && c <= 8;
            EXPECT_EQ(cell_at(r, c), inside ? 0x1F23 : 0x7A2E) << r << "," << c;
        }
    }
}

TEST_F(QuickWrites, PutcAndAttrLookAtTheScreenSize) {
    auto before = testing::video_snapshot();
    // One past the last row and one past the last column, the smallest values that are refused;
    // (25, 80) below is the largest that is accepted.
    EXPECT_EQ(qputc(26, 1, 7, 0, 'x'), 0);
    EXPECT_EQ(qputc(1, 81, 7, 0, 'x'), 0);
    EXPECT_EQ(testing::video_snapshot(), before);
    EXPECT_EQ(qputc(25, 80, 7, 0, 'x'), 1);
    EXPECT_EQ(char_at(25, 80), 'x');

    // Ten cells from column 75 would reach column 84, so 6 are recoloured and the rest dropped.
    // Strings and runs wrap instead.
    EXPECT_EQ(qattr(10, 75, 14, 1, 10), 1);
    for (int c = 74; c <= 80; ++c) EXPECT_EQ(attr_at(10, c), c >= 75 ? 0x1E : 0x7A) << c;
    EXPECT_EQ(attr_at(11, 1), 0x7A) << "the recolour stops at the right edge";
    EXPECT_EQ(row_text(10, 75, 6), "......");
}

TEST_F(QuickWrites, WritesGoToTheWorkingPageNotTheDisplayedOne) {
    ASSERT_EQ(set_page(1), 1);
    qputs(1, 1, 7, 0, "page one");
    qfill(2, 1, 2, 3, 7, 0, '*');
    EXPECT_EQ(row_text(1, 1, 8, 1), "page one");
    EXPECT_EQ(row_text(2, 1, 3, 1), "***");
    // The last argument picks the page: page 0 still shows the fill where page 1 has text.
    EXPECT_EQ(row_text(1, 1, 8, 0), "........");
    EXPECT_EQ(host::displayed_page(), 0);
}

TEST_F(QuickWrites, FormattedTextLongerThanTheBufferIsCut) {
    std::string long_text(1000, 'z');
    EXPECT_EQ(qprintf(1, 1, 7, 0, "%s", long_text.c_str()), 1);
    EXPECT_EQ(print_buf[PRINT_BUF_SIZE - 1], '\0');
    int written = 0;
    // The text wraps over several rows, so the whole screen is counted. It has 2000 cells, enough
    // to show all 1000 letters if the text were not cut.
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) written += char_at(r, c) == 'z';
    }
    EXPECT_EQ(written, static_cast<int>(PRINT_BUF_SIZE) - 1);
}

// Every screen operation of the layer in one list, for the checks that
// hold for all of them.
struct Operation {
    const char* name;
    // Gives the operation's own answer, 1 for done and 0 for refused.
    std::function<int()> run;
};

// The order matters to the text-mode test: qbox draws a frame from (1, 1) and the scroll after it
// moves that frame down a row.
std::vector<Operation> every_operation() {
    // Static because the functions are called after this one has returned, and they use the array
    // without capturing it.
    static const char* lines[] = {"one", "two", nullptr};
    return {
        {"qputc", [] { return qputc(1, 1, 7, 0, 'x'); }},
        {"qputs", [] { return qputs(1, 1, 7, 0, "text"); }},
        {"qvputs", [] { return qvputs(1, 1, 7, 0, "text"); }},
        {"qputs_block", [] { return qputs_block(1, 1, 7, 0, lines); }},
        {"qprintf", [] { return qprintf(1, CENTER, 7, 0, "%d", 5); }},
        {"qvprintf", [] { return qvprintf(1, 1, 7, 0, "%d", 5); }},
        {"qfill", [] { return qfill(1, 1, 5, 5, 7, 0, 'x'); }},
        {"qhline", [] { return qhline(1, 1, 7, 0, '-', 5); }},
        {"qvline", [] { return qvline(1, 1, 7, 0, '|', 5); }},
        {"qattr", [] { return qattr(1, 1, 1, 7, 5); }},
        {"qbox", [] { return qbox(1, 1, 5, 10); }},
        {"qscroll", [] { return qscroll(1, 1, 5, 10, 7, 0, 1); }},
        {"qscroll by 0", [] { return qscroll(1, 1, 5, 10, 7, 0, 0); }},
        {"cls",
         [] {
             // cls has no answer of its own, so the wrapper supplies 0. In the graphics test that
             // makes the memory comparison the real check for it.
             cls();
             return 0;
         }},
    };
}

TEST(GraphicsModes, EveryScreenOperationAnswers0AndWritesNothing) {
    struct Case {
        Adapter adapter;
        int mode;
    };
    const Case cases[] = {{Adapter::CGA, 4},    {Adapter::CGA, 6},    {Adapter::EGA, 0x0D},
                          {Adapter::EGA, 0x10}, {Adapter::VGA, 0x12}, {Adapter::VGA, 0x13},
                          {Adapter::MCGA, 0x11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " mode " + std::to_string(c.mode));
        Session pc(machine(c.adapter, c.mode));
        int rows = 0, cols = 0;
        ASSERT_EQ(video_query(&rows, &cols), 0);
        testing::fill_video_memory();
        auto memory = testing::video_snapshot();
        // The generation moves on when a cell changes, so it also catches an operation that wrote
        // something and then put the old contents back.
        uint64_t generation = pc::video_generation();
        for (const Operation& op : every_operation()) {
            EXPECT_EQ(op.run(), 0) << op.name;
        }
        EXPECT_EQ(testing::video_snapshot(), memory);
        EXPECT_EQ(pc::video_generation(), generation);
        // Counts writes that fell outside video memory, which the snapshot cannot show.
        EXPECT_EQ(pc::stats().stray_writes, 0u);
    }
}

TEST(TextModes, EveryScreenOperationWorksOnEachAdapter) {
    for (Adapter a : {Adapter::MDA, Adapter::CGA, Adapter::EGA, Adapter::VGA, Adapter::MCGA}) {
        SCOPED_TRACE(pc::adapter_name(a));
        Session pc(machine(a));
        for (const Operation& op : every_operation()) {
            // The wrapper's fixed 0 would fail the check for 1, and a clear at the end of the list
            // would wipe the frame that is looked at below.
            if (std::string(op.name) == "cls") continue;
            EXPECT_EQ(op.run(), 1) << op.name;
        }
        EXPECT_EQ(pc::stats().stray_writes, 0u);
        // The scroll by 1 took rows 1-5 down, so the corner drawn at (1, 1) is now at (2, 1) and
        // row 1 is blank. The scroll by 0 that follows must leave it there.
        EXPECT_EQ(host::char_at(2, 1), 0xC9) << "the frame, then scrolled down a row";
        EXPECT_EQ(host::char_at(1, 1), ' ');
    }
}

}  // namespace
}  // namespace vyx
