// The view a smaller terminal has of the emulated screen: where it goes as
// the program works, how often, by hand, its edge marks and the notice text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/view.h"

namespace vyx::host {
namespace {

constexpr uint64_t MS = 1'000'000;
constexpr uint64_t LATER = View::HOLD_NS;  // long enough after a move for the next

CellArea area(int top, int left, int bottom, int right) { return {top, left, bottom, right}; }
CellArea cell(int row, int col) { return {row, col, row, col}; }

std::string origin(const View& v) {
    return std::to_string(v.top()) + "," + std::to_string(v.left());
}

TEST(View, ATerminalWithRoomShowsTheWholeScreenAndNeverMoves) {
    View v;
    v.resize(25, 80, 30, 100);
    EXPECT_TRUE(v.whole());
    EXPECT_FALSE(v.too_small());
    EXPECT_EQ(v.rows(), 25);
    EXPECT_EQ(v.cols(), 80);
    v.follow(cell(24, 79), 0);
    v.scroll(5, 5);
    EXPECT_EQ(origin(v), "0,0");
    EXPECT_TRUE(v.marks([](int, int) { return true; }).empty());
}

TEST(View, FollowsWhatLeavesItCentredAndKeptOnTheScreen) {
    struct Case {
        const char* name;
        CellArea target;
        const char* want;  // origin after following, from 0,0
    };
    // A 50 x 80 screen in a 24 x 80 terminal.
    const Case cases[] = {
        {"cursor in view: no move", cell(10, 40), "0,0"},
        {"window in view: no move", area(0, 0, 23, 79), "0,0"},
        {"cursor below: centred on it", cell(30, 40), "19,0"},
        {"cursor on the last row: the bottom of the screen", cell(49, 0), "26,0"},
        {"window below that fits: centred, whole", area(30, 10, 39, 50), "23,0"},
        {"window reaching one row past the view", area(10, 10, 24, 50), "6,0"},
        {"window taller than the view: its top", area(20, 0, 49, 79), "20,0"},
        {"nothing in particular", CellArea{}, "0,0"},
    };
    for (const Case& c : cases) {
        View v;
        v.resize(50, 80, 24, 80);
        v.follow(c.target, 0);
        EXPECT_EQ(origin(v), c.want) << c.name;
        if (!c.target.empty()) {
            EXPECT_TRUE(c.target.rows() > 24 || (c.target.top >= v.top() &&
                                                 c.target.bottom < v.top() + v.rows()))
                << c.name << ": a target that fits is shown whole";
        }
    }

    // Columns as rows: an 80-column screen in 50 columns.
    View v;
    v.resize(25, 80, 25, 50);
    v.follow(cell(5, 70), 0);
    EXPECT_EQ(origin(v), "0,30");
    v.follow(cell(5, 10), LATER);
    EXPECT_EQ(origin(v), "0,0");
}

// A target larger than the view is shown while the view lies within it.
TEST(View, ALargeTargetStaysPutWhileTheViewLiesWithinIt) {
    View v;
    v.resize(50, 80, 24, 80);
    v.scroll(10, 0);
    v.follow(area(0, 0, 49, 79), 0);  // the whole screen: the view is within
    EXPECT_EQ(origin(v), "10,0");
    v.follow(area(30, 0, 49, 79), LATER);
    EXPECT_EQ(origin(v), "26,0") << "one that fits: centred, kept on the screen";
}

// Windows opened all over the screen as fast as possible move the view at
// most once per hold; the last one waiting is where it goes.
TEST(View, MovesAtMostOncePerHoldAndTheLastTargetWins) {
    View v;
    v.resize(50, 80, 24, 80);
    v.follow(area(40, 0, 45, 20), 0);
    EXPECT_EQ(origin(v), "26,0");
    EXPECT_EQ(v.deadline(), UINT64_MAX);

    int moves = 0, last_top = v.top();
    uint64_t t = 1 * MS;
    for (int i = 0; i < 400; ++i, t += 5 * MS) {
        const int top = (i * 37) % 44;
        v.follow(area(top, 0, top + 5, 20), t);
        if (v.top() != last_top) {
            ++moves;
            last_top = v.top();
        }
    }
    // 2 seconds of windows: a move each half second at most.
    EXPECT_LE(moves, static_cast<int>(t / View::HOLD_NS));
    EXPECT_GE(moves, 1);

    View w;
    w.resize(50, 80, 24, 80);
    w.follow(cell(40, 0), 0);
    const std::string first = origin(w);
    w.follow(cell(2, 0), 10 * MS);
    EXPECT_EQ(origin(w), first) << "held";
    EXPECT_EQ(w.deadline(), View::HOLD_NS);
    w.follow(cell(3, 0), View::HOLD_NS);
    EXPECT_EQ(origin(w), "0,0") << "the latest target, once the hold is over";
    EXPECT_EQ(w.deadline(), UINT64_MAX);
    w.follow(cell(4, 0), View::HOLD_NS + 1);
    EXPECT_EQ(w.deadline(), UINT64_MAX) << "in view: nothing held";
}

TEST(View, MovedByHandItStaysUntilTheTargetChanges) {
    View v;
    v.resize(50, 80, 24, 80);
    v.follow(cell(5, 5), 0);
    v.scroll(3, 0);
    v.scroll(100, 0);
    EXPECT_EQ(origin(v), "26,0") << "kept on the screen";
    v.follow(cell(5, 5), LATER);
    EXPECT_EQ(origin(v), "26,0") << "the same target does not pull it back";
    v.scroll(-30, -4);
    EXPECT_EQ(origin(v), "0,0");
    v.scroll(40, 0);
    v.follow(cell(6, 5), 2 * LATER);
    EXPECT_EQ(origin(v), "0,0") << "a new target out of view is followed";

    View narrow;
    narrow.resize(25, 80, 20, 50);
    narrow.scroll(2, 7);
    EXPECT_EQ(origin(narrow), "2,7");
    narrow.resize(25, 80, 25, 60);
    EXPECT_EQ(origin(narrow), "0,7") << "a taller terminal: the origin kept where it can be";
    narrow.resize(25, 80, 25, 80);
    EXPECT_EQ(origin(narrow), "0,0");
}

// The cursor when shown; else the top window, or what the program wrote
// outside the view while that window stayed (a bar on the 25th row of a
// 24-row terminal), until the window changes.
TEST(View, TargetIsTheCursorTheWindowOrWhatWasWrittenOutOfView) {
    View v;
    v.resize(25, 80, 24, 80);
    const CellArea bar = area(0, 0, 2, 79), bottom_line = area(24, 0, 24, 79);
    EXPECT_EQ(v.target({}, bar, {}), bar);
    EXPECT_EQ(v.target(cell(5, 5), bar, bottom_line), cell(5, 5)) << "the cursor first";
    EXPECT_EQ(v.target({}, bar, area(10, 0, 10, 9)), bar) << "written in view: the window";
    EXPECT_EQ(v.target({}, bar, bottom_line), bottom_line) << "written out of view";
    v.follow(bottom_line, 0);
    EXPECT_EQ(origin(v), "1,0");
    EXPECT_EQ(v.target({}, bar, {}), bottom_line) << "nothing new: still that";
    EXPECT_EQ(v.target({}, bar, area(24, 0, 24, 9)), bottom_line) << "written in view now";
    EXPECT_EQ(v.target({}, area(5, 5, 10, 40), bottom_line), area(5, 5, 10, 40))
        << "a new window first, whatever else was written";
    EXPECT_EQ(v.target({}, area(5, 5, 10, 40), {}), area(5, 5, 10, 40));
    EXPECT_EQ(v.target({}, area(5, 5, 10, 40), bottom_line), area(5, 5, 10, 40))
        << "in view now, the bottom line is not followed";

    View whole;
    whole.resize(25, 80, 25, 80);
    EXPECT_EQ(whole.target({}, bar, bottom_line), bar);
}

// What was written outside the view is followed until it goes again (its
// cells blank, or what they were); then the window is, whole when it fits.
TEST(View, WrittenOutsideIsFollowedUntilItGoes) {
    View v;
    v.resize(25, 80, 24, 80);
    const CellArea bar = area(0, 0, 2, 79), bottom_line = area(24, 0, 24, 79);
    v.follow(v.target({}, bar, {}), 0);
    v.follow(v.target({}, bar, bottom_line), LATER);
    EXPECT_EQ(origin(v), "1,0") << "the bottom line shown";
    v.follow(v.target({}, bar, {}), 2 * LATER);
    EXPECT_EQ(origin(v), "1,0") << "still there";
    const CellArea t = v.target({}, bar, {}, true);
    EXPECT_EQ(t, bar) << "gone: the window again";
    EXPECT_TRUE(v.written().empty());
    v.follow(t, 3 * LATER);
    EXPECT_EQ(origin(v), "0,0") << "the window whole again";
}

// A window taller than the view: its top, or its bottom rows when it asks
// for them (its title on the bottom border).
TEST(View, ATallWindowShowsTheEdgeItAsksFor) {
    struct Case {
        const char* name;
        CellArea window;
        bool bottom_first;
        const char* want;
    };
    const Case cases[] = {
        {"one row taller, title on top", area(0, 17, 24, 58), false, "0,0"},
        {"one row taller, title on the bottom", area(0, 17, 24, 58), true, "1,0"},
        {"much taller, title on the bottom", area(3, 0, 49, 79), true, "26,0"},
        {"fits: centred either way", area(30, 0, 40, 79), true, "24,0"},
    };
    for (const Case& c : cases) {
        View v;
        v.resize(c.window.bottom >= 25 ? 50 : 25, 80, 24, 80);
        CellArea w = c.window;
        w.bottom_first = c.bottom_first;
        v.scroll(0, 0);
        v.follow(w, 0);
        EXPECT_EQ(origin(v), c.want) << c.name;
    }
}

// While the user works with the mouse the view stays under the pointer
// unless what it follows leaves it entirely; a target left partly shown
// stays so once the pointer rests.
TEST(View, AViewInUseByThePointerStaysUnlessTheTargetLeavesIt) {
    View v;
    v.resize(50, 80, 24, 80);
    v.follow(area(0, 18, 6, 60), 0);
    // A click on view row 19 moved a 7-row window's corner there.
    const CellArea moved = area(19, 18, 25, 60);
    v.follow(moved, LATER, true);
    EXPECT_EQ(origin(v), "0,0") << "the window stays where the user clicked";
    v.follow(moved, 2 * LATER, false);
    EXPECT_EQ(origin(v), "0,0") << "and stays so once the pointer rests";
    v.follow(area(30, 18, 36, 60), 3 * LATER, true);
    EXPECT_EQ(origin(v), "22,0") << "out of view entirely: followed all the same";
    v.follow(area(40, 18, 46, 60), 4 * LATER, false);
    EXPECT_EQ(origin(v), "26,0") << "no pointer in use: followed as before";

    v.look_at(10, 40);
    EXPECT_EQ(origin(v), "0,0") << "centred on a cell, kept on the screen";
    v.look_at(30, 40);
    EXPECT_EQ(origin(v), "18,0");
}

// The overview's lines: two screen rows each where they fit, else two or
// three spread evenly; its columns one each while the terminal is as wide.
TEST(Overview, LinesCoverEveryScreenRow) {
    struct Case {
        int screen_rows, term_rows, term_cols;
        int rows, cols;
        std::vector<std::pair<int, int>> spans;  // the rows of lines 0, 1, ... and the last
    };
    const Case cases[] = {
        {50, 25, 80, 25, 80, {{0, 2}, {2, 4}, {48, 50}}},
        {50, 24, 80, 24, 80, {{0, 2}, {2, 4}, {47, 50}}},
        {43, 24, 80, 22, 80, {{0, 2}, {2, 4}, {42, 43}}},
        {25, 24, 60, 13, 60, {{0, 2}, {2, 4}, {24, 25}}},
    };
    for (const Case& c : cases) {
        Overview o;
        o.resize(c.screen_rows, 80, c.term_rows, c.term_cols);
        EXPECT_EQ(o.rows(), c.rows) << c.screen_rows << " in " << c.term_rows;
        EXPECT_EQ(o.cols(), c.cols) << c.screen_rows << " in " << c.term_rows;
        int first = 0, end = 0;
        for (size_t i = 0; i + 1 < c.spans.size(); ++i) {
            o.rows_of(static_cast<int>(i), first, end);
            EXPECT_EQ(first * 100 + end, c.spans[i].first * 100 + c.spans[i].second) << i;
        }
        o.rows_of(o.rows() - 1, first, end);
        EXPECT_EQ(first * 100 + end, c.spans.back().first * 100 + c.spans.back().second);
        int covered = 0;
        for (int r = 0; r < o.rows(); ++r) {
            o.rows_of(r, first, end);
            EXPECT_EQ(first, covered) << "line " << r << " follows the one above";
            EXPECT_GE(end - first, 1);
            EXPECT_LE(end - first, 3);
            covered = end;
        }
        EXPECT_EQ(covered, c.screen_rows);
    }
    Overview o;
    o.resize(50, 80, 24, 80);
    int row = 0, col = 0;
    o.to_screen(10, 5, row, col);
    EXPECT_EQ(row * 100 + col, 21 * 100 + 5) << "the middle of rows 20 to 22";
    o.to_screen(99, 99, row, col);
    EXPECT_EQ(row * 100 + col, 48 * 100 + 79) << "clamped";
}

TEST(Overview, ACellShowsTextWhereThereIsSomeElseBothRowsColours) {
    struct Case {
        const char* name;
        std::vector<uint16_t> covered;
        int rows;
        bool blink;
        uint16_t want;
    };
    const Case cases[] = {
        {"two blank rows: upper half over lower", {0x1720, 0x4720}, 2, true, 0x41DF},
        {"one colour", {0x2720, 0x2700}, 2, true, 0x2220},
        {"text above a blank row", {0x1E41, 0x4720}, 2, true, 0x1E41},
        {"text below a frame line: the text", {0x1FCD, 0x1E41}, 2, true, 0x1E41},
        {"a frame line over a blank", {0x1FCD, 0x1720}, 2, true, 0x1FCD},
        {"two texts: the upper", {0x1E41, 0x1E42}, 2, true, 0x1E41},
        {"hidden text is blank", {0x1111, 0x4720}, 2, true, 0x41DF},
        {"a full block is its colour", {0x0CDB, 0x1720}, 2, false, 0x1CDF},
        {"bright below while blinking: in the foreground", {0x1720, 0x0CDB}, 2, true, 0x1CDC},
        {"bright backgrounds without blink", {0x1720, 0xC720}, 2, false, 0xC1DF},
        {"the screen's last row alone: black below", {0x3720}, 1, true, 0x03DF},
        {"three rows: the first and last colours", {0x1720, 0x2720, 0x4720}, 3, true, 0x41DF},
    };
    for (const Case& c : cases) {
        const uint16_t got = Overview::compose(c.covered.data(), c.rows, 1, c.blink);
        EXPECT_EQ(got, c.want) << c.name << ": " << std::hex << got;
    }
}

TEST(View, ViewCellsMapToScreenCells) {
    View v;
    v.resize(50, 80, 24, 60);
    v.scroll(10, 15);
    int row = -1, col = -1;
    ASSERT_TRUE(v.to_screen(0, 0, row, col));
    EXPECT_EQ(row * 100 + col, 10 * 100 + 15);
    ASSERT_TRUE(v.to_screen(23, 59, row, col));
    EXPECT_EQ(row * 100 + col, 33 * 100 + 74);
    EXPECT_FALSE(v.to_screen(24, 0, row, col));
    EXPECT_FALSE(v.to_screen(0, 60, row, col));
    EXPECT_FALSE(v.to_screen(-1, 0, row, col));

    // A screen smaller than the terminal in one direction: the margin maps nowhere.
    View w;
    w.resize(50, 80, 24, 100);
    EXPECT_FALSE(w.to_screen(3, 85, row, col));
    EXPECT_TRUE(w.to_screen(3, 79, row, col));
}

std::string marks_text(const std::vector<View::PlacedMark>& marks) {
    static const char* const names[] = {"none", "up", "down", "left", "right"};
    std::string s;
    for (const View::PlacedMark& m : marks)
        s += std::string(names[static_cast<int>(m.mark)]) + "@" + std::to_string(m.row) + "," +
             std::to_string(m.col) + " ";
    return s;
}

// Marks on the edges beyond which more of the screen lies, each on the cell
// nearest its corner that shows nothing: never over what the program drew.
TEST(View, MarksSayWhereMoreOfTheScreenLiesOnCellsThatShowNothing) {
    struct Case {
        const char* name;
        int down, right;  // the view scrolled by hand from 0,0
        std::vector<std::pair<int, int>> drawn;  // view cells that show something
        const char* want;
    };
    // A 50 x 80 screen in 24 x 60.
    const Case cases[] = {
        {"top-left, all blank", 0, 0, {}, "down@23,59 right@22,59 "},
        {"middle, all blank", 10, 10, {}, "up@0,59 down@23,59 left@23,0 right@22,59 "},
        {"bottom-right", 26, 20, {}, "up@0,59 left@23,0 "},
        {"bottom-left", 26, 0, {}, "up@0,59 right@23,59 "},
        // A bar's page arrow in the top-right corner, a window's corner in
        // the bottom-right one: the marks step aside.
        {"corners drawn on", 10, 10, {{0, 59}, {23, 59}, {23, 58}, {22, 59}, {23, 0}},
         "up@0,58 down@23,57 left@22,0 right@21,59 "},
    };
    for (const Case& c : cases) {
        View v;
        v.resize(50, 80, 24, 60);
        v.scroll(c.down, c.right);
        const auto marks = v.marks([&](int r, int col) {
            for (const auto& [dr, dc] : c.drawn)
                if (dr == r && dc == col) return false;
            return true;
        });
        EXPECT_EQ(marks_text(marks), c.want) << c.name;
    }
    // An edge with nothing blank on it carries no mark.
    View v;
    v.resize(50, 80, 24, 60);
    v.scroll(10, 10);
    EXPECT_EQ(marks_text(v.marks([](int r, int) { return r != 0; })),
              "down@23,59 left@23,0 right@22,59 ");
}

TEST(View, TooSmallBelowTheLimitOrWithNoTextScreen) {
    struct Case {
        int screen_rows, screen_cols, rows, cols;
        bool too_small;
    };
    const Case cases[] = {
        {25, 80, 24, 80, false},
        {50, 80, 24, 80, false},
        {25, 80, View::MIN_ROWS, View::MIN_COLS, false},
        {25, 80, View::MIN_ROWS - 1, 80, true},
        {25, 80, 25, View::MIN_COLS - 1, true},
        {25, 40, 24, 40, false},
        {25, 40, 25, 30, true},  // 30 of a 40-column screen's columns
        {0, 80, 25, 80, true},    // a graphics screen
        {25, 80, 10, 40, true},
    };
    for (const Case& c : cases) {
        View v;
        v.resize(c.screen_rows, c.screen_cols, c.rows, c.cols);
        EXPECT_EQ(v.too_small(), c.too_small)
            << c.screen_rows << "x" << c.screen_cols << " in " << c.rows << "x" << c.cols;
    }
}

TEST(View, NoticeFitsAnySize) {
    const std::vector<std::string> texts = {
        "This screen needs a terminal of at least 40 x 12. This one is 30 x 8: please make it "
        "larger.",
        "Needs 40 x 12 or more.",
        "Too small",
    };
    struct Case {
        int rows, cols;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {10, 40,
         {"This screen needs a terminal of at least", "40 x 12. This one is 30 x 8: please make",
          "it larger."}},
        {4, 30,
         {"This screen needs a terminal", "of at least 40 x 12. This one",
          "is 30 x 8: please make it", "larger."}},
        {3, 30, {"Needs 40 x 12 or more."}},
        {2, 30, {"Needs 40 x 12 or more."}},
        {1, 12, {"Too small"}},
        {1, 5, {"Too"}},
        {2, 4, {"Too", "smal"}},
        {0, 40, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got = fit_notice(texts, c.rows, c.cols);
        std::string all;
        for (const std::string& line : got) {
            all += line + "|";
            EXPECT_LE(static_cast<int>(line.size()), c.cols) << line;
        }
        EXPECT_LE(static_cast<int>(got.size()), c.rows);
        std::string want;
        for (const std::string& line : c.want) want += line + "|";
        EXPECT_EQ(all, want) << c.rows << " x " << c.cols;
    }
}

}  // namespace
}  // namespace vyx::host
