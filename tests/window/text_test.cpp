/*
 * Drives the window text calls (writing, titles, clearing, recolouring, scrolling) on an emulated
 * VGA machine and compares return values, stacking order and screen cells with worked-out results.
 * A Session comes first, because the windows and the screen reads work on its machine. Window
 * positions count from the frame: row r and column c land on screen row top + r and column left +
 * c, so 0 is the frame itself. Where a second window overlaps the target, it shows whether a call
 * raised the target. Snapshots hold the whole page and match only under the same stacking order.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/window/window_fixture.h"

namespace vyx::testing {
namespace {

// A window with left 5 and right 75 (69 columns inside), rows 5..15.
Window* wide_window() { return wframe(5, 5, 15, 75, 15, 1); }

TEST(Wputs, WritesInsideTheFrameAndCutsOrRefusesTheRest) {
    struct Case {
        int row, col;
        std::string text;
        int result;
        int screen_col;       // first column written (when written)
        std::string written;  // what lands on the screen
    };
    const std::string line54(54, 'x');
    const std::string long_line(80, 'y');
    // A centred start is left + (right - left) / 2 - length / 2 in whole numbers. For "abc" that
    // is 5 + 35 - 1 = 39, for 69 characters 5 + 35 - 34 = 6, and for 70 it is 5, the frame column,
    // so the text is refused rather than cut. A start inside the frame is accepted and the tail
    // cut: column 60 is screen column 65, leaving 65..74 for ten characters.
    const Case cases[] = {
        {1, 1, "hello", 1, 6, "hello"},
        {9, 69, "ab", 1, 74, "a"},  // cut at the right frame
        {2, 60, long_line, 1, 65, std::string(10, 'y')},
        {3, CENTER, line54, 1, 13, line54},  // 5 + 35 - 27
        {3, CENTER, "abc", 1, 39, "abc"},
        {4, CENTER, std::string(69, 'z'), 1, 6, std::string(69, 'z')},
        {4, CENTER, std::string(70, 'z'), 0, 0, ""},  // centred start on the frame
        {0, 1, "frame", 0, 0, ""},
        {10, 1, "frame", 0, 0, ""},  // bottom - top
        {-1, 1, "above", 0, 0, ""},
        {1, 0, "frame", 0, 0, ""},
        {1, 70, "frame", 0, 0, ""},  // right - left
        {1, -3, "left", 0, 0, ""},
        {5, 5, "", 1, 0, ""},  // empty: done, nothing written
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Window* w = wide_window();
        Window* over = wframe(8, 30, 12, 50, 0, 7);
        const std::vector<cell> before = snapshot();
        EXPECT_EQ(wputs(w, c.row, c.col, c.text.c_str()), c.result) << c.row << "," << c.col;
        // A refused wputs must leave the order alone, so the snapshot can be compared directly,
        // without raising the other window again.
        if (c.result == 0) {
            EXPECT_EQ(top_window, over) << "a refused write raises nothing";
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        EXPECT_EQ(top_window, w) << "the window is raised before it is written";
        // The empty string has no first character or column to look at; success and the raise are
        // all it has to show.
        if (c.written.empty()) continue;
        const int row = 5 + c.row;
        EXPECT_EQ(row_text(row, c.screen_col, static_cast<int>(c.written.size())), c.written)
            << c.row << "," << c.col;
        EXPECT_EQ(attr_at(row, c.screen_col), 0x1F);
        EXPECT_NE(char_at(row, c.screen_col - 1), c.written[0]) << "nothing before the start";
        EXPECT_EQ(cell_at(row, 75) & 0xFF, 0xBA) << "the right frame stands";
    }
}

// The text is a writable array, so a cut made in place would show up in it. Eight characters
// survive because the inside runs from column 2 to column 9.
TEST(Wputs, TheCallersStringIsNotChangedAndPrintBufMayBeTheSource) {
    Session pc(machine(pc::Adapter::VGA));
    Window* w = wframe(1, 1, 5, 10, 7, 0);
    char text[] = "a long line of text";
    EXPECT_EQ(wputs(w, 1, 1, text), 1);
    EXPECT_STREQ(text, "a long line of text");
    EXPECT_EQ(row_text(2, 2, 8), "a long l");
    EXPECT_EQ(wprintf(w, 2, 1, "%d-%s", 42, "go"), 1);
    EXPECT_EQ(row_text(3, 2, 5), "42-go");
    // The result starts with an extra character, so formatting straight from print_buf into itself
    // would overwrite "abc" before it was copied.
    std::snprintf(print_buf, PRINT_BUF_SIZE, "%s", "abc");
    EXPECT_EQ(wprintf(w, 3, 1, "<%s>", print_buf), 1) << "print_buf as an argument";
    EXPECT_EQ(row_text(4, 2, 5), "<abc>");
}

TEST(WindowText, HiddenWindowsAreRefusedButATitleIsAccepted) {
    Session pc(machine(pc::Adapter::VGA));
    Window* w = wframe(5, 5, 15, 40, 7, 1);
    wputs(w, 1, 1, "keep");
    whide(w);
    const std::vector<cell> before = snapshot();
    // This x would land on the k of "keep", so the check after wshow also catches a write that
    // went into the hidden window's saved cells.
    EXPECT_EQ(wputs(w, 1, 1, "x"), 0);
    EXPECT_EQ(wcputs(w, 1, 1, 4, 7, "x"), 0);
    EXPECT_EQ(wprintf(w, 1, 1, "%s", "x"), 0);
    EXPECT_EQ(wclear(w, 1), 0);
    EXPECT_EQ(wbar(w, 1, 1, 0, 7, 5), 0);
    EXPECT_EQ(wscroll(w, 1, 1), 0);
    EXPECT_EQ(wtitle(w, 0, 2, "title"), 1);
    EXPECT_EQ(snapshot(), before);
    wshow(w);
    EXPECT_EQ(row_text(6, 6, 4), "keep") << "the hidden window kept its cells";
    // Column 20 is where the centred title would have begun: 5 + 17 - 2.
    EXPECT_EQ(char_at(5, 20), 0xCD) << "and no title was written";
}

TEST(Wcputs, WritesInItsOwnColoursAndLeavesTheWindowsAttribute) {
    Session pc(machine(pc::Adapter::VGA));
    Window* w = wframe(5, 5, 15, 40, 7, 1);
    EXPECT_EQ(wcputs(w, 2, 3, 14, 4, "hot"), 1);
    // An attribute is background * 16 + foreground: 4 and 14 make 0x4E, while the window's own 1
    // and 7 make 0x17.
    EXPECT_EQ(attr_at(7, 8), 0x4E);
    EXPECT_EQ(w->attr, 0x17);
}

TEST(WBlockWrite, StopsAtTheFirstLineThatFallsOnTheFrame) {
    Session pc(machine(pc::Adapter::VGA));
    Window* w = wframe(5, 5, 9, 40, 7, 1);  // inside rows 1..3
    const char* lines[] = {"one", "two", "three", "four", nullptr};
    // Rows 2 and 3 take the first two lines; "three" would fall on row 4, the bottom frame. The
    // result is 0 although the earlier lines stay written, so a failure does not mean an untouched
    // window.
    EXPECT_EQ(w_block_write(w, 2, CENTER, lines), 0);
    EXPECT_EQ(row_text(7, 21, 3), "one");  // (40 - 5) / 2 - 1 = 16
    EXPECT_EQ(row_text(8, 21, 3), "two");
    // "three" has five letters, so its centred start would be 5 + 17 - 2 = 20, the column checked
    // here.
    EXPECT_EQ(char_at(9, 20), 0xCD) << "the bottom frame row stays";
    const char* none[] = {nullptr};
    // A list holding only the terminator counts as success.
    EXPECT_EQ(w_block_write(w, 1, 1, none), 1);
}

TEST(Wtitle, PlacesTitlesOnEitherBorderWithinTheLengthLimit) {
    struct Case {
        int edge, align;
        std::string title;
        int result, row, col;
    };
    // Window rows 5..15, columns 10..30: right - left - 2 = 18 columns.
    const Case cases[] = {
        {0, 0, "abc", 1, 5, 12},
        {0, 1, "abc", 1, 5, 26},   // ends in right - 2
        {1, 2, "abc", 1, 15, 19},  // 20 - 1
        {7, 5, "abcd", 1, 5, 18},  // any edge but 1 is the top, any align centres
        {0, 0, std::string(18, 't'), 1, 5, 12},
        {0, 1, std::string(18, 't'), 1, 5, 11},
        {0, 2, std::string(18, 't'), 1, 5, 11},
        {0, 0, std::string(19, 't'), 0, 0, 0},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        set_title_colors(20, 17);  // cut to 4 on 1
        Window* w = wframe(5, 10, 15, 30, 7, 0);
        Window* over = wframe(1, 1, 6, 12, 7, 0);
        const std::vector<cell> frame_row = snapshot();
        EXPECT_EQ(wtitle(w, c.edge, c.align, c.title.c_str()), c.result) << c.title;
        EXPECT_EQ(top_window, w) << "raised even when refused";
        if (c.result == 0) {
            // wtitle raises the window before it refuses, so the other window goes back on top
            // before the screens can match.
            wstack(over, WSTACK_RAISE);
            EXPECT_EQ(snapshot(), frame_row);
            continue;
        }
        EXPECT_EQ(row_text(c.row, c.col, static_cast<int>(c.title.size())), c.title) << c.title;
        EXPECT_EQ(attr_at(c.row, c.col), 0x14);
        EXPECT_NE(char_at(c.row, c.col - 1), 't');
        EXPECT_NE(char_at(c.row, c.col + static_cast<int>(c.title.size())), 't');
    }
}

TEST(Wtitle, AWindowNarrowerThanThreeColumnsTakesNoTitle) {
    Session pc(machine(pc::Adapter::VGA));
    paint_background();
    Window* w = wframe(5, 10, 8, 11, 7, 0);
    const std::vector<cell> before = snapshot();
    // The limit right - left - 2 is 11 - 10 - 2 = -1 here; read as an unsigned number it would let
    // either title through.
    EXPECT_EQ(wtitle(w, 0, 0, "x"), 0);
    EXPECT_EQ(wtitle(w, 0, 1, "long title"), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST(Wclear, ClearsWithOrWithoutTheFrameInTheWindowsColours) {
    for (int inside : {0, 1}) {
        Session pc(machine(pc::Adapter::VGA));
        Window* w = wframe(5, 5, 10, 20, 7, 1);
        wputs(w, 2, 2, "text");
        wcolor(w, 14, 4);
        EXPECT_EQ(w->attr, 0x4E);
        EXPECT_EQ(attr_at(7, 7), 0x17) << "wcolor changes nothing on the screen";
        // Parks the cursor away from the window, so that its arrival at top + 1, left + 1 can only
        // come from wclear.
        set_cursor(20, 20);
        EXPECT_EQ(wclear(w, inside), 1);
        EXPECT_EQ(cell_at(7, 7), 0x4E20);
        // With inside set the corner keeps its frame character and colours; without it the frame
        // is blanked like the rest.
        EXPECT_EQ(cell_at(5, 5), inside ? 0x07C9 : 0x4E20) << inside;
        EXPECT_EQ(cell_at(10, 20), inside ? 0x07BC : 0x4E20) << inside;
        EXPECT_EQ(cursor(), (Cursor{6, 6}));
    }
}

// Unlike wputs, wbar does not cut a run that is too long: column 14 with count 2 would end on the
// frame at 15, and nothing is recoloured.
TEST(Wbar, RecoloursARunInsideTheFrameKeepingTheCharacters) {
    struct Case {
        int row, col, count, result;
    };
    // Window columns 5..20: inside columns 1..14; rows 5..10: inside rows 1..4.
    const Case cases[] = {
        {1, 1, 14, 1}, {2, 3, 4, 1}, {4, 14, 1, 1}, {1, 1, 15, 0}, {1, 14, 2, 0},
        {0, 1, 3, 0},  {5, 1, 3, 0}, {1, 0, 3, 0},  {1, 15, 1, 0}, {-1, 2, 1, 0},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Window* w = wframe(5, 5, 10, 20, 7, 1);
        // Fourteen different letters fill the inside width, so a character that was moved or lost
        // shows: column 3 must still hold c.
        for (int r = 1; r <= 4; ++r) wputs(w, r, 1, "abcdefghijklmn");
        Window* over = wframe(6, 10, 12, 30, 7, 0);
        const std::vector<cell> before = snapshot();
        EXPECT_EQ(wbar(w, c.row, c.col, 15, 2, c.count), c.result)
            << c.row << "," << c.col << "," << c.count;
        EXPECT_EQ(top_window, w) << "raised before the checks";
        if (c.result == 0) {
            wstack(over, WSTACK_RAISE);
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        const int row = 5 + c.row, col = 5 + c.col;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(attr_at(row, col + i), 0x2F);
            EXPECT_EQ(char_at(row, col + i), 'a' + c.col - 1 + i);
        }
        // The cell after the run is the frame when the run ends at inside column 14: 5 + 1 + 14 =
        // 20. Otherwise it is an inside cell still in 0x17.
        EXPECT_EQ(attr_at(row, col + c.count), col + c.count >= 20 ? 0x07 : 0x17)
            << "nothing past the run";
        EXPECT_EQ(attr_at(row, col - 1), c.col == 1 ? 0x07 : 0x17);
    }
}

TEST(WindowText, WritesGoToTheWindowsOwnPage) {
    Session pc(machine(pc::Adapter::VGA));
    ASSERT_EQ(set_page(1), 1);
    Window* w = wframe(3, 3, 10, 30, 7, 1);
    ASSERT_EQ(set_page(0), 1);
    // Painted after the window was opened on page 1, so a write that strays to the working page
    // alters a known picture.
    paint_background(0);
    const std::vector<cell> page0 = snapshot(0);
    EXPECT_EQ(wputs(w, 1, 1, "text"), 1);
    EXPECT_EQ(wtitle(w, 0, 0, "title"), 1);
    EXPECT_EQ(wbar(w, 1, 1, 0, 7, 4), 1);
    EXPECT_EQ(wscroll(w, 1, 1), 1);
    EXPECT_EQ(get_page(), 0) << "the working page is given back";
    EXPECT_EQ(row_text(5, 4, 4, 1), "text") << "scrolled down one row, on page 1";
    // The bar was laid on the text before the scroll, so its colours must move down with the
    // characters, while the title on the frame row stays where it was.
    EXPECT_EQ(attr_at(5, 4, 1), 0x70);
    EXPECT_EQ(row_text(3, 5, 5, 1), "title");
    EXPECT_EQ(wclear(w, 1), 1);
    EXPECT_EQ(cell_at(5, 4, 1), 0x1720);
    EXPECT_EQ(snapshot(0), page0) << "page 0 untouched";
    wclose(w);
}

}  // namespace
}  // namespace vyx::testing
