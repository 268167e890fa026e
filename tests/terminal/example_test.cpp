// The example program as a user runs it in a terminal: the command bar, the
// colours popup, the pick list, the windows playground with keys and clicks,
// the second bar page, and both ways out.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string EXAMPLE = VYX_BINARY_DIR "/examples/vyx_example";

class Example : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

bool shows(const TmuxSession& t, const std::string& text) {
    return t.text().find(text) != std::string::npos;
}

// The glyph at a 1-based row and column of the pane.
char32_t glyph_at(const TmuxSession& t, int row, int col) {
    Pane pane = t.cells();
    if (row < 1 || row > static_cast<int>(pane.size())) return 0;
    const auto& r = pane[static_cast<size_t>(row - 1)];
    return col >= 1 && col <= static_cast<int>(r.size()) ? r[static_cast<size_t>(col - 1)].glyph
                                                         : 0;
}

// A left click as the terminal reports it: press, then release.
void click(const TmuxSession& t, int row, int col) {
    const std::string at = std::to_string(col) + ";" + std::to_string(row);
    t.send_bytes("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}

TEST_F(Example, EveryCommandThenQuit) {
    TmuxSession t(80, 25, script(EXAMPLE));
    ASSERT_TRUE(eventually([&] { return shows(t, "Example") && shows(t, "PgDn shows more"); }))
        << t.text();

    // Colours: Down and Enter choose green for the backdrop.
    t.send_keys("c");
    ASSERT_TRUE(eventually([&] { return shows(t, " Blue ") && shows(t, "Left/Right"); }))
        << t.text();
    t.send_keys("Down Enter");
    EXPECT_TRUE(eventually([&] {
        Pane pane = t.cells();
        return !shows(t, " Blue ") && pane.size() > 12 && pane[12].size() > 70 &&
               pane[12][70].bg == ADAPTER_256[2];
    })) << t.text();

    // A click on the bar's label opens the pick list; the third city is chosen.
    click(t, 2, 27);
    ASSERT_TRUE(eventually([&] { return shows(t, "Cities") && shows(t, "Amberfield"); }))
        << t.text();
    // The bar is blue on grey, not blinking (a bright background would blink).
    Pane pane = t.cells();
    ASSERT_GT(pane.size(), 6u);
    ASSERT_GT(pane[6].size(), 50u);
    for (int col = 30; col <= 50; ++col) {
        EXPECT_EQ(pane[6][col].bg, ADAPTER_256[7]) << "column " << col + 1;
        EXPECT_FALSE(pane[6][col].blink) << "column " << col + 1;
    }
    t.send_keys("Down Down Enter");
    EXPECT_TRUE(eventually([&] { return shows(t, "Your choice") && shows(t, "Cinderford"); }))
        << t.text();
    t.send_keys("x");
    EXPECT_TRUE(eventually([&] { return !shows(t, "Your choice") && !shows(t, "Cities"); }))
        << t.text();

    // The playground: the top window moves right by two, hides and shows; a
    // click raises the first over the second.
    t.send_keys("w");
    ASSERT_TRUE(eventually([&] { return shows(t, "Window 3 of 3") && shows(t, "Ctrl-X"); }))
        << t.text();
    EXPECT_EQ(glyph_at(t, 13, 44), U'\u2554');
    t.send_keys("Right");
    EXPECT_TRUE(eventually([&] { return glyph_at(t, 13, 46) == U'\u2554'; })) << t.text();
    t.send_keys("h");
    EXPECT_TRUE(eventually([&] { return !shows(t, "Window 3 of 3"); })) << t.text();
    t.send_keys("h");
    EXPECT_TRUE(eventually([&] { return shows(t, "Window 3 of 3"); })) << t.text();
    EXPECT_EQ(glyph_at(t, 9, 34), U'\u2550') << "the second window's top edge";
    click(t, 7, 10);
    EXPECT_TRUE(eventually([&] { return glyph_at(t, 9, 34) == U'\u2551'; }))
        << "the first window's right edge is not on top\n"
        << t.text();
    t.send_keys("Escape");
    EXPECT_TRUE(eventually([&] { return !shows(t, "Window 1 of 3") && !shows(t, "Ctrl-X"); }))
        << t.text();

    // The bar's second page: About, then Quit by its hotkey.
    t.send_keys("NPage");
    ASSERT_TRUE(eventually([&] { return shows(t, "About") && !shows(t, "Colours"); })) << t.text();
    t.send_keys("Enter");
    EXPECT_TRUE(eventually([&] { return shows(t, "A small program on the VYX library."); }))
        << t.text();
    t.send_keys("x");
    EXPECT_TRUE(eventually([&] { return !shows(t, "A small program"); })) << t.text();
    t.send_keys("q");
    expect_terminal_restored(t, "after Quit");
    EXPECT_EQ(trimmed(t.file("status")), "0");
    EXPECT_TRUE(shows(t, "vyx_example: goodbye")) << t.text();
}

// Ctrl-X in the playground ends the program at once: the exit routines close
// the windows left open and give the terminal back.
TEST_F(Example, CtrlXLeavesFromThePlayground) {
    TmuxSession t(80, 25, script(EXAMPLE));
    ASSERT_TRUE(eventually([&] { return shows(t, "PgDn shows more"); })) << t.text();
    t.send_keys("w");
    ASSERT_TRUE(eventually([&] { return shows(t, "Window 3 of 3"); })) << t.text();
    t.send_keys("C-x");
    expect_terminal_restored(t, "after Ctrl-X");
    EXPECT_EQ(trimmed(t.file("status")), "0");
    EXPECT_TRUE(shows(t, "vyx_example: left with Ctrl-X")) << t.text();
}

}  // namespace
}  // namespace vyx::testing
