// vyx_demo's main program as a user meets it: the introduction, the
// command bar and its pages, the three small commands, quitting.
#include <gtest/gtest.h>

#include "tests/demo/demo_fixture.h"

namespace vyx::testing::demo_tests {
namespace {

uint16_t cursor_shape_word() { return pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE)); }

// The screen as the program leaves it: cleared, then the farewell line
// written through the console on row 1 (standard output is the console),
// the cursor two rows further down.
::testing::AssertionResult farewell_screen() {
    const std::string bye = "---bye---";
    for (int r = 1; r <= host::screen_rows(); ++r)
        for (int c = 1; c <= host::screen_cols(); ++c) {
            const int ch = (r == 1 && c <= int(bye.size())) ? bye[c - 1] : ' ';
            if (cell_at(r, c) != (0x0700 | ch))
                return ::testing::AssertionFailure()
                       << "cell (" << r << "," << c << ") is " << int(cell_at(r, c)) << "\n"
                       << host::screen_text();
        }
    int row = 0, col = 0;
    host::cursor_position(row, col);
    if (row != 3 || col != 1)
        return ::testing::AssertionFailure() << "cursor at " << row << "," << col;
    return ::testing::AssertionSuccess();
}

// Every cell a blank in light grey on black.
::testing::AssertionResult blank_screen() {
    for (int r = 1; r <= host::screen_rows(); ++r)
        for (int c = 1; c <= host::screen_cols(); ++c)
            if (cell_at(r, c) != 0x0720)
                return ::testing::AssertionFailure()
                       << "cell (" << r << "," << c << ") is " << int(cell_at(r, c));
    return ::testing::AssertionSuccess();
}

// The command bar is up once the introduction has gone.
bool at_bar() { return screen_shows("quickRef") && !screen_shows("Press any key"); }

// Each line of a list, as it stands on the screen from `row`, centred
// between the given columns at the given attribute.
void expect_lines(const char* const* lines, int row, int first_col, int fg, int bg) {
    for (int i = 0; lines[i] != nullptr; ++i) {
        const std::string line = lines[i];
        EXPECT_EQ(row_text(row + i, first_col, int(line.size())), line) << "row " << row + i;
        EXPECT_EQ(attr_at(row + i, first_col), attr(fg, bg)) << "row " << row + i;
    }
}

class MainProgram : public DemoTest {};

TEST_F(MainProgram, IntroductionPagesThenQuitGivesBackScreenCursorAndFarewell) {
    power(pc::Adapter::VGA);
    const uint16_t shape_at_start = cursor_shape_word();
    Driver& d = driver();
    d.when("Press any key to continue", [] {
        // Page 1: rows 8 to 18, columns 11 to 68, in the exploded window.
        expect_lines(demo::intro_page1, 8, 11, 14, 0);
        EXPECT_EQ(char_at(6, 8), 0xDA);  // frame style 1 from the bar
        EXPECT_EQ(attr_at(6, 8), attr(1, 0));
        EXPECT_FALSE(host::cursor_visible());
        pc::key_press(host::keystroke_of(' '));
    });
    d.when("Press any key to begin", [] {
        expect_lines(demo::intro_page2, 10, 10, 14, 0);
        EXPECT_FALSE(screen_shows("Press any key to continue"));
        pc::key_press(host::keystroke_of(' '));
    });
    d.step(
        "the bar", [&d] { return d.settled() && at_bar(); },
        [] {
            // The introduction window is hidden; the bar alone is left.
            EXPECT_EQ("\n" + area_text(1, 1, 3, 80), R"(
┌───────────────────────────────── VYX_DEMO ───────────────────────────────────┐
↑ Files        Demos       Edit       quickRef         Help           Quit     ↓
└──────────────────────────────────────────────────────────────────────────────┘
)");
            EXPECT_EQ(row_text(1, 35, 10), " VYX_DEMO ");
            EXPECT_EQ(row_text(2, 3, 5), "Files");
            EXPECT_EQ(attr_at(2, 3), attr(14, 5));  // item 0 highlighted
            for (int r = 4; r <= 25; ++r) EXPECT_EQ(row_text(r), std::string(80, ' ')) << r;
        });
    d.type('q');
    d.when("Thank you for watching", [] {
        expect_lines(demo::closing_page, 9, 11, 14, 0);
        EXPECT_EQ(row_text(14, 39, 3), "VYX");
        EXPECT_EQ(attr_at(14, 39), attr(4, 0));  // credits in red on black
        EXPECT_TRUE(screen_shows(demo::credits[3]));
        pc::key_press(host::keystroke_of(' '));
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(farewell_screen());
    EXPECT_EQ(cursor_shape_word(), shape_at_start);
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
    EXPECT_EQ(top_window, nullptr);
    EXPECT_EQ(w_alloc_live(), 0u);
}

TEST_F(MainProgram, EachPageWaitsAboutThirtySecondsWithoutInput) {
    power();
    uint64_t page1 = 0, page2 = 0, bar = 0;
    Driver& d = driver();
    d.when("Press any key to continue", [&] { page1 = pc::now_ns(); });
    d.when("Press any key to begin", [&] { page2 = pc::now_ns(); });
    d.step(
        "the bar", [&d] { return d.settled() && at_bar(); }, [&] { bar = pc::now_ns(); });
    d.type('Q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
    // 270 pauses of two ticks each: 540 ticks of 1/18.2065 s, 29.66 s.
    for (uint64_t length : {page2 - page1, bar - page2}) {
        EXPECT_GT(length, 29 * pc::NS_PER_SECOND);
        EXPECT_LT(length, 31 * pc::NS_PER_SECOND);
    }
}

TEST_F(MainProgram, EscNeverQuitsAndBringsTheBarBackToItsFirstPage) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    d.key(K_ESC).key(K_RIGHT).key(K_ESC);  // page 0: Esc changes nothing
    d.check([] {
        EXPECT_EQ(demo::main_bar.page, 0);
        EXPECT_EQ(demo::main_bar.item, 1);
        EXPECT_EQ(attr_at(2, 16), attr(14, 5));  // Demos still highlighted
    });
    d.key(K_DOWN).key(K_RIGHT);
    d.check([] {
        EXPECT_EQ(row_text(2, 3, 5), "Lmenu");
        EXPECT_EQ(demo::main_bar.page, 1);
    });
    d.key(K_ESC);
    d.check([] {
        EXPECT_EQ(row_text(2, 3, 5), "Files");
        EXPECT_EQ(demo::main_bar.page, 0);
        EXPECT_EQ(demo::main_bar.item, 0);
    });
    d.type('Q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
}

// Quit by its hotkey in either case, from either page, or by Enter or a
// click on its label.
struct QuitCase {
    const char* name;
    std::vector<uint16_t> keys;
    bool click;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitWays : public DemoTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitWays, EndWithFarewellAndStatusZero) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    for (uint16_t k : GetParam().keys) d.key(k);
    if (GetParam().click) d.click(2, 71);
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
    EXPECT_TRUE(farewell_screen());
}

INSTANTIATE_TEST_SUITE_P(
    Demo, QuitWays,
    ::testing::Values(QuitCase{"lower_q", {host::keystroke_of('q')}, false},
                      QuitCase{"upper_Q", {host::keystroke_of('Q')}, false},
                      QuitCase{"q_from_second_page", {K_DOWN, host::keystroke_of('q')}, false},
                      QuitCase{"enter_on_Quit", {K_LEFT, K_ENTER}, false},
                      QuitCase{"click_on_Quit", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainProgram, CommandFromSecondPageKeepsThatPageAndItem) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    d.key(K_DOWN).type('b');
    d.when("F1-help", [] {
        EXPECT_EQ(row_text(25), demo::FUNC_BAR_TEXT);
        EXPECT_EQ(attr_at(25, 1), attr(14, 1));
        pc::key_press(host::keystroke_of('q'));  // only removes the function-key bar
    });
    d.check([] {
        EXPECT_EQ(row_text(25), std::string(80, ' '));
        EXPECT_EQ(attr_at(25, 1), attr(15, 0));
        EXPECT_EQ(row_text(2, 70, 7), "funcBar");
        EXPECT_EQ(attr_at(2, 70), attr(14, 5));
        EXPECT_EQ(demo::main_bar.page, 1);
        EXPECT_EQ(demo::main_bar.item, 4);
    });
    d.type('Q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

TEST_F(MainProgram, FunctionKeyBarLeavesOnAMouseClick) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    d.key(K_DOWN).type('B');
    d.when("F1-help", [] {});
    d.click(12, 40);
    d.check([] {
        EXPECT_FALSE(screen_shows("F1-help"));
        EXPECT_EQ(demo::main_bar.page, 1);  // the click chose nothing on the bar
    });
    d.type('Q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

TEST_F(MainProgram, EditAndHelpShowTheirTextsUntilAKey) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    d.type('e');
    d.when("call Edit()", [] {
        EXPECT_EQ(row_text(12, 35, 11), "call Edit()");
        EXPECT_EQ(attr_at(12, 35), attr(15, 0));
        pc::key_press(host::keystroke_of('x'));
    });
    d.check([] { EXPECT_EQ(row_text(12), std::string(80, ' ')); });
    d.type('h');
    d.when("Friendly Help", [] {
        EXPECT_EQ(row_text(5, 7, 15), " Friendly Help ");
        EXPECT_EQ(attr_at(5, 7), attr(15, 4));
        EXPECT_EQ(attr_at(5, 5), attr(9, 0));
        for (int i = 3; i <= 14; ++i)  // the 35-character lines, from column 23
            EXPECT_EQ(row_text(i + 7, 23, 35), demo::help_page[i]) << i;
        EXPECT_EQ(row_text(7, 13, 54), demo::help_page[0]);
        EXPECT_EQ(row_text(22, 40, 1), " ");  // row 17 of the window
        pc::key_press(host::keystroke_of('?'));        // '?' only closes the help
    });
    d.check([] { EXPECT_FALSE(screen_shows("Friendly Help")); });
    d.type('?');  // named on the help page, but no command of the bar
    d.check([] {
        EXPECT_FALSE(screen_shows("Friendly Help"));
        EXPECT_EQ(demo::main_bar.item, 4);
    });
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

TEST_F(MainProgram, WithoutItsBarTheProgramEndsAtOnceWithStatusOne) {
    power();
    const uint16_t shape_at_start = cursor_shape_word();
    w_alloc_fail_at(1);  // the bar's window record
    EXPECT_EQ(run_program(), 1);
    EXPECT_TRUE(blank_screen());
    EXPECT_EQ(cursor_shape_word(), shape_at_start);
    EXPECT_EQ(pc::stdout_log(), "");
    EXPECT_EQ(w_alloc_live(), 0u);
}

TEST_F(MainProgram, IntroductionWindowThatCannotOpenStillWaitsAndQuits) {
    power();
    w_alloc_fail_at(3);  // bar record and cells, then the introduction's record
    // The bar shows the mouse cursor once as it is drawn, the end of the
    // introduction a second time.
    uint64_t intro_end = 0;
    int shows = 0;
    Tap<0x33> tap([&](const pc::Regs& r) {
        if (r.ax == 1 && ++shows == 2) intro_end = pc::now_ns();
    });
    Driver& d = driver();
    d.step(
        "the bar", [&] { return d.settled() && intro_end != 0; },
        [&] {
            EXPECT_FALSE(screen_shows("Press any key"));
            // Both introduction waits ran out: 2 x 540 ticks.
            EXPECT_GT(intro_end, 59 * pc::NS_PER_SECOND);
            pc::key_press(host::keystroke_of('q'));
        });
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
}

}  // namespace
}  // namespace vyx::testing::demo_tests
