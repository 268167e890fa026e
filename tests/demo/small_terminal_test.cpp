// vyx_demo in a terminal of 80 x 24, one row fewer than the PC's screen and
// far fewer than its 43- and 50-row demonstrations: what the view shows at
// each step, by the pane's cells and colours (tmux capture-pane -e).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// The line of the pane that holds `text` (0-based), -1 for none.
int line_of(const std::string& pane_text, const std::string& text) {
    int line = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = pane_text.find('\n', start);
        const std::string row = pane_text.substr(start, end == std::string::npos ? end : end - start);
        if (row.find(text) != std::string::npos) return line;
        if (end == std::string::npos) return -1;
        start = end + 1;
        ++line;
    }
}

// The column (0-based) where ASCII `text` starts on a line of the pane, -1 for none.
int col_of(const Pane& pane, int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(pane.size())) return -1;
    const auto& cells = pane[static_cast<size_t>(row)];
    for (size_t c = 0; c + text.size() <= cells.size(); ++c) {
        size_t k = 0;
        while (k < text.size() && cells[c + k].glyph == static_cast<unsigned char>(text[k])) ++k;
        if (k == text.size()) return static_cast<int>(c);
    }
    return -1;
}

// "" when the pane cell shows `glyph` in the adapter colours fg on bg (as a
// 256-colour terminal shows them), else what it shows.
std::string cell_differs(const Pane& pane, int row, int col, char32_t glyph, int fg, int bg) {
    if (row < 0 || row >= static_cast<int>(pane.size()) || col < 0 ||
        col >= static_cast<int>(pane[static_cast<size_t>(row)].size()))
        return "no cell at " + std::to_string(row) + "," + std::to_string(col);
    const PaneCell& c = pane[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (c.glyph == glyph && c.fg == ADAPTER_256[fg] && c.bg == ADAPTER_256[bg]) return "";
    char text[160];
    std::snprintf(text, sizeof text, "cell %d,%d: U+%04X in %d on %d, not U+%04X in %d on %d", row,
                  col, static_cast<unsigned>(c.glyph), c.fg, c.bg, static_cast<unsigned>(glyph),
                  ADAPTER_256[fg], ADAPTER_256[bg]);
    return text;
}

class DemoIn80x24 : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

// The rows of the walk: the function-key bar and after it, the bar's second
// page with its arrows, Files -> Directory, dragging the window with the
// mouse, the twenty random windows in the overview.
TEST_P(DemoIn80x24, TheViewShowsWhatTheUserNeedsAtEachStep) {
    const std::string limit = SANITIZED ? "" : "ulimit -v 2000000; ";
    TmuxSession t(80, 24,
                  script("(cd " VYX_BINARY_DIR "/demo && " + limit +
                         "VYX_HOST=terminal VYX_ADAPTER=" + GetParam() + " exec ./vyx_demo)"));
    auto shows = [&](const std::string& text, double seconds = 10) {
        return eventually([&] { return t.text().find(text) != std::string::npos; }, seconds);
    };
    auto gone = [&](const std::string& text) {
        return eventually([&] { return t.text().find(text) == std::string::npos; });
    };
    auto click = [&](int button, int col, int row) {  // 1-based terminal cell
        const std::string at = std::to_string(button) + ";" + std::to_string(col) + ";" +
                               std::to_string(row);
        t.send_bytes("\x1b[<" + at + "M");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        t.send_bytes("\x1b[<" + at + "m");
    };
    std::string why;

    ASSERT_TRUE(shows("Press any key to continue")) << t.text();
    t.send_keys("Space");
    ASSERT_TRUE(shows("Press any key to begin")) << t.text();
    t.send_keys("Space");
    ASSERT_TRUE(gone("Press any key")) << t.text();

    // The function-key bar on row 25: the view goes down to it, the bar's
    // page arrow (its second page, for B) stays uncovered, the mark beside it.
    t.send_keys("b");
    ASSERT_TRUE(shows("F1-help   F2-edit")) << t.text();
    EXPECT_TRUE(eventually([&] {
        const Pane pane = t.cells();
        why = cell_differs(pane, 0, 79, U'\u2193', 7, 1);  // ↓ in the frame's colours
        if (why.empty()) why = cell_differs(pane, 0, 78, U'\u25B2', 0, 7);
        return why.empty();
    }, 3)) << why << "\n" << t.text();
    // Gone again: the view is back on the bar, its title on the first row.
    t.send_keys("x");
    ASSERT_TRUE(gone("F1-help"));
    EXPECT_TRUE(eventually([&] {
        const Pane pane = t.cells();
        const int at = col_of(pane, 0, "VYX_DEMO");
        if (at < 0) return (why = "title not on the first row"), false;
        why = cell_differs(pane, 0, at, U'V', 15, 1);
        return why.empty();
    }, 3)) << why << "\n" << t.text();

    // Files -> Directory: a window one row taller than the terminal, its
    // title on the bottom border, shown with that border.
    t.send_keys("f");
    ASSERT_TRUE(shows(" Directory")) << t.text();
    t.send_keys("d");
    ASSERT_TRUE(shows("nifty! any key to return")) << t.text();
    EXPECT_TRUE(eventually([&] {
        const std::string text = t.text();
        const int line = line_of(text, "CURRENT DIRECTORY");
        if (line != 23) return (why = "title on line " + std::to_string(line)), false;
        why = cell_differs(t.cells(), 23, 39, U'C', 1, 7);  // the Files popup's title colours
        return why.empty();
    }, 3)) << why << "\n" << t.text();
    t.send_keys("Space");
    ASSERT_TRUE(gone("CURRENT DIRECTORY"));
    t.send_keys("Escape");
    ASSERT_TRUE(gone(" Directory"));

    // The mouse demonstrations in the 8-point font's rows.
    t.send_keys("d");
    ASSERT_TRUE(shows("Ratting Around")) << t.text();
    t.send_keys("a");
    ASSERT_TRUE(shows("A Confined Mouse!")) << t.text();
    const int confined = line_of(t.text(), "A Confined Mouse!");
    click(2, 30, confined + 4);
    ASSERT_TRUE(shows("Which Mouse Button?")) << t.text();
    t.send_keys("x");
    ASSERT_TRUE(shows("Moving Windows")) << t.text();
    // A press at terminal row 20, column 20 moves the window's top-left
    // corner there, and the window is drawn there: the view does not move
    // under the pointer, now or once the pointer rests.
    // (Its counter, on the window's fifth row, is then below the view.)
    // (The pointer stands on the corner itself: the border beside it is
    // checked, in the frame's colours, and the corner's glyph.)
    auto corner_at = [&](int row, int col) {
        const Pane pane = t.cells();
        why = cell_differs(pane, row, col + 1, U'\u2550', 4, 7);
        if (why.empty() && pane[static_cast<size_t>(row)][static_cast<size_t>(col)].glyph != U'\u2552')
            why = "no corner at " + std::to_string(row) + "," + std::to_string(col);
        return why.empty();
    };
    click(0, 20, 20);
    EXPECT_TRUE(eventually([&] { return corner_at(19, 19); }, 3)) << why << "\n" << t.text();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_TRUE(corner_at(19, 19)) << "later: " << why << "\n" << t.text();
    click(0, 30, 8);
    EXPECT_TRUE(shows("Move 2")) << t.text();
    EXPECT_TRUE(eventually([&] { return corner_at(7, 29); }, 3)) << why << "\n" << t.text();
    click(2, 10, 2);
    ASSERT_TRUE(gone("Moving Windows")) << t.text();
    ASSERT_TRUE(shows("Ratting Around")) << t.text();

    // Twenty random windows: Shift-Home shows them all at once, two rows a
    // line (where a window's inside meets what lies below it, the upper-half
    // block in both colours: no step of the demo draws one itself); a key
    // goes back and does not end them.
    t.send_keys("d");
    ASSERT_TRUE(shows("Window 0")) << t.text();
    t.send_keys("S-Home");
    EXPECT_TRUE(shows("\u2580", 3)) << t.text();
    std::set<std::string> labels;
    EXPECT_TRUE(eventually([&] {
        const std::string text = t.text();
        if (text.find("\u2580") == std::string::npos) return false;
        for (size_t at = text.find("Window "); at != std::string::npos; at = text.find("Window ", at + 1))
            labels.insert(text.substr(at, 9));
        return labels.size() >= 20;
    }, 5)) << labels.size() << " labels seen in the overview:\n" << t.text();
    if (std::string(GetParam()) == "ega") {
        EXPECT_NE(t.text().find("The whole screen, 80 x 43"), std::string::npos)
            << "the line of help under the 22 lines\n" << t.text();
    }
    t.send_keys("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(shows("Window ", 1)) << "the key that ended the overview ended the windows";
    t.send_keys("x");
    ASSERT_TRUE(gone("Window ")) << t.text();
    ASSERT_TRUE(shows("Ratting Around")) << t.text();

    t.send_keys("q");
    ASSERT_TRUE(gone("Ratting Around"));
    t.send_keys("q");
    ASSERT_TRUE(shows("Thank you")) << t.text();
    t.send_keys("Space");
    ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); })) << t.text();
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

INSTANTIATE_TEST_SUITE_P(Adapters, DemoIn80x24, ::testing::Values("vga", "ega"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vyx::testing
