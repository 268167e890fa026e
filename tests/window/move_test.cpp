#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"
#include "window/stack_internal.h"

namespace vyx::testing {
namespace {

size_t cells(const Window* w) {
    return static_cast<size_t>(w->bottom - w->top + 1) * (w->right - w->left + 1);
}

TEST(Wmove, KeepsTheWindowWholeOnTheScreen) {
    struct Case {
        int top, left;  // asked
        int new_top, new_left;
    };
    // A 10-row, 30-column window on 80 x 25.
    const Case cases[] = {
        {20, 60, 16, 51}, {0, 10, 1, 10}, {5, -7, 5, 1},    {-3, -3, 1, 1},
        {16, 51, 16, 51}, {3, 4, 3, 4},   {30, 90, 16, 51},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Scene scene;
        Window* w = scene.open(2, 2, 11, 31, 'M', 0x1F);
        EXPECT_EQ(wmove(w, c.top, c.left), 1);
        EXPECT_EQ(w->top, c.new_top) << c.top << "," << c.left;
        EXPECT_EQ(w->left, c.new_left) << c.top << "," << c.left;
        EXPECT_EQ(w->bottom - w->top, 9);
        EXPECT_EQ(w->right - w->left, 29);
        EXPECT_EQ(snapshot(), scene.expected());
    }
}

TEST(Wmove, AWindowFromUnderOthersLeavesThemIntactAndLiesOverEverything) {
    Session pc(machine(pc::Adapter::VGA));
    Scene scene;
    Window* far = scene.open(20, 60, 24, 78, 'F', 0x5F);
    Window* w = scene.open(3, 3, 12, 30, 'W', 0x1F);
    Window* a = scene.open(8, 20, 16, 45, 'A', 0x2F);   // over w
    Window* b = scene.open(14, 40, 20, 62, 'B', 0x3F);  // over a, not over w; over far
    Window* c = scene.open(2, 50, 6, 70, 'C', 0x4F);    // over nothing
    const size_t moved = cells(w), covered = 5 * 11;  // a over rows 8-12, columns 20-30 of w
    pc::reset_stats();
    EXPECT_EQ(wmove(w, 15, 55), 1);
    EXPECT_EQ(top_window, w);
    EXPECT_EQ(w->depth, 1);
    EXPECT_EQ(snapshot(), scene.expected());
    // At the old place only the cells of w that show are read back and
    // given the cells beneath; those under a move between a's and w's
    // buffers. The new place is saved and drawn. Neither a nor b is touched.
    EXPECT_EQ(pc::stats().cells_read, (moved - covered) + moved);
    EXPECT_EQ(pc::stats().cells_written, (moved - covered) + moved);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{w, c, b, a, far}));
}

TEST(Wmove, MovingToWhereItIsStillPutsItDownOnTop) {
    Session pc(machine(pc::Adapter::VGA));
    Scene scene;
    Window* w = scene.open(3, 3, 12, 30, 'W', 0x1F);
    Window* other = scene.open(15, 40, 20, 60, 'O', 0x2F);
    pc::reset_stats();
    EXPECT_EQ(wmove(w, 3, 3), 1);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{w, other}));
    EXPECT_EQ(cells_copied(), 4 * cells(w));
    EXPECT_EQ(snapshot(), scene.expected());
}

TEST(Wmove, AHiddenWindowOnlyChangesItsEdgesUntilShown) {
    Session pc(machine(pc::Adapter::VGA));
    Scene scene;
    Window* w = scene.open(3, 3, 12, 30, 'W', 0x1F);
    Window* other = scene.open(8, 20, 16, 45, 'O', 0x2F);
    whide(w);
    const std::vector<cell> before = snapshot();
    pc::reset_stats();
    EXPECT_EQ(wmove(w, 10, 30), 1);
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(w->top, 10);
    EXPECT_EQ(w->left, 30);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{other, w}));
    wshow(w);
    EXPECT_EQ(top_window, w);
    EXPECT_EQ(snapshot(), scene.expected());
}

TEST(Wmove, RefusesWhatCannotBePlacedWhole) {
    Session pc(machine(pc::Adapter::VGA));
    set_font_rows(0, 8);
    ASSERT_EQ(screen_size().rows, 50);
    Scene scene;
    Window* tall = scene.open(1, 1, 40, 20, 'T', 0x1F);
    set_font_rows(0, 16);
    ASSERT_EQ(screen_size().rows, 25);
    EXPECT_EQ(wmove(nullptr, 1, 1), 0);
    pc::reset_stats();
    EXPECT_EQ(wmove(tall, 1, 1), 0) << "40 rows do not fit on 25";
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(tall->top, 1);
    EXPECT_EQ(tall->bottom, 40);
    set_mode(0x13);
    EXPECT_EQ(wmove(tall, 1, 1), 0);
    set_mode(3);
}

TEST(Wmove, StaysWhereItsPageHasVideoMemory) {
    // 43 rows on an EGA: page 4 has text memory down to row 32 only.
    for (bool hidden : {false, true}) {
        Session pc(machine(pc::Adapter::EGA));
        set_font_rows(0, 8);
        ASSERT_EQ(set_page(4), 1);
        Window* w = wframe(2, 2, 11, 31, 7, 1);
        ASSERT_NE(w, nullptr);
        wputs(w, 1, 1, "moved");
        if (hidden) whide(w);
        pc::reset_stats();
        EXPECT_EQ(wmove(w, 30, 2), 0) << hidden << ": rows 30..39 would lie past video memory";
        EXPECT_EQ(cells_copied(), 0u);
        EXPECT_EQ(w->top, 2);
        EXPECT_EQ(w->bottom, 11);
        EXPECT_EQ(wmove(w, 23, 50), 1) << hidden << ": rows 23..32 are the last with memory";
        if (hidden) wshow(w);
        EXPECT_EQ(row_text(24, 51, 5, 4), "moved");
        EXPECT_EQ(pc::stats().stray_writes, 0u);
    }
}

TEST(Wscroll, ScrollsTheInsideOrTheWholeWindowInItsColours) {
    const std::string edge(4, '\xC4'), blank(4, ' ');
    struct Case {
        int inside, n;
        std::string rows[5];  // screen rows 5..9, columns 6..9, after the scroll
    };
    const Case cases[] = {
        {1, -1, {edge, "bbbb", "cccc", blank, edge}},   {1, 1, {edge, blank, "aaaa", "bbbb", edge}},
        {1, 0, {edge, "aaaa", "bbbb", "cccc", edge}},   {1, 5, {edge, blank, blank, blank, edge}},
        {0, -1, {"aaaa", "bbbb", "cccc", edge, blank}},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        set_frame_style(1);
        Window* w = wframe(5, 5, 9, 20, 7, 1);  // inside rows 6..8, columns 6..19
        wputs(w, 1, 1, "aaaaaaaaaaaaaa");
        wputs(w, 2, 1, "bbbbbbbbbbbbbb");
        wputs(w, 3, 1, "cccccccccccccc");
        wcolor(w, 14, 2);
        wframe(7, 10, 12, 30, 7, 0);  // over it
        EXPECT_EQ(wscroll(w, c.inside, c.n), 1);
        EXPECT_EQ(top_window, w) << "raised first";
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(row_text(5 + i, 6, 4), c.rows[i])
                << c.inside << "," << c.n << " row " << 5 + i;
        if (c.n != 0) {
            const int blank_row = c.inside == 0 ? 9 : c.n < 0 ? 8 : 6;
            EXPECT_EQ(cell_at(blank_row, 10), 0x2E20) << "new lines in the window's colours";
        }
        EXPECT_EQ(cell_at(9, 20) & 0xFF, c.inside ? 0xD9 : 0x20) << "the frame stays when inside";
    }
}

TEST(Wscroll, RefusesWhatIsNotOnTheScreenOrHasNoInside) {
    Session pc(machine(pc::Adapter::VGA));
    Window* flat = wframe(5, 5, 6, 20, 7, 1);
    Window* w = wframe(10, 10, 15, 30, 7, 1);
    EXPECT_EQ(wscroll(nullptr, 1, 1), 0);
    EXPECT_EQ(wscroll(flat, 1, 1), 0);
    EXPECT_EQ(top_window, w);
    EXPECT_EQ(wscroll(flat, 0, 1), 1);
    whide(w);
    EXPECT_EQ(wscroll(w, 1, 1), 0);
}

}  // namespace
}  // namespace vyx::testing
