#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"

namespace vyx::testing {
namespace {

struct Rect {
    int top, left, bottom, right;
};

TEST(Wopen, ShiftsARequestBackOntoTheScreenKeepingItsSize) {
    struct Case {
        Rect asked, opened;
    };
    const Case cases[] = {
        {{5, 70, 10, 89}, {5, 61, 10, 80}},    // off the right edge
        {{20, 10, 30, 20}, {15, 10, 25, 20}},  // off the bottom
        {{22, 75, 27, 84}, {20, 71, 25, 80}},  // off both
        {{1, 1, 25, 80}, {1, 1, 25, 80}},      // the whole page
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        paint_background();
        const std::vector<cell> before = snapshot();
        Window* w = wopen(c.asked.top, c.asked.left, c.asked.bottom, c.asked.right);
        ASSERT_NE(w, nullptr) << c.asked.top << "," << c.asked.left;
        EXPECT_EQ(w->top, c.opened.top);
        EXPECT_EQ(w->left, c.opened.left);
        EXPECT_EQ(w->bottom, c.opened.bottom);
        EXPECT_EQ(w->right, c.opened.right);
        EXPECT_EQ(snapshot(), before) << "wopen draws nothing";
        EXPECT_EQ(top_window, w);
        EXPECT_EQ(w->depth, 1);
        EXPECT_EQ(w->attr, 7);
        EXPECT_EQ(w->hidden, 0);
        EXPECT_EQ(w->saved_self, nullptr);
        const int width = w->right - w->left + 1;
        for (int r = w->top; r <= w->bottom; ++r)
            for (int col = w->left; col <= w->right; ++col)
                ASSERT_EQ(w->saved_under[(r - w->top) * width + (col - w->left)],
                          background_cell(r, col));
    }
}

TEST(Wopen, RefusesRequestsThatCannotLieWhollyOnThePage) {
    const Rect cases[] = {
        {0, 5, 4, 10},                     // above row 1
        {3, 0, 6, 10},                     // left of column 1
        {3, -4, 6, 10},   {1, 1, 26, 80},  // taller than the screen
        {1, 1, 10, 81},                    // wider than the screen
        {10, 10, 5, 20},                   // edges the wrong way round
        {10, 20, 12, 10},
    };
    for (const Rect& r : cases) {
        Session pc(machine(pc::Adapter::VGA));
        paint_background();
        const std::vector<cell> before = snapshot();
        const uint64_t live = w_alloc_live();
        Window* below = wopen(2, 2, 4, 4);
        EXPECT_EQ(wframe(r.top, r.left, r.bottom, r.right, 1, 2), nullptr)
            << r.top << "," << r.left << "," << r.bottom << "," << r.right;
        EXPECT_EQ(top_window, below);
        EXPECT_EQ(w_alloc_live(), live + 2) << "only the window below holds blocks";
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(Wopen, RefusesWindowsWhosePagePartLiesPastVideoMemory) {
    // 43 rows on an EGA make a page 1B00h bytes long: page 4 starts inside
    // the 32 KiB of text memory and runs past its end (its last cell there
    // is row 32, column 80), page 5 starts past it.
    struct Case {
        int page;
        Rect r;
        bool opens;
    };
    const Case cases[] = {
        {3, {30, 60, 43, 80}, true},  {4, {20, 50, 32, 80}, true}, {4, {1, 1, 33, 3}, false},
        {4, {30, 70, 40, 80}, false}, {5, {1, 1, 3, 3}, false},    {7, {10, 10, 20, 40}, false},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::EGA));
        set_font_rows(0, 8);
        ASSERT_EQ(screen_size().rows, 43);
        ASSERT_EQ(set_page(c.page), 1);
        const uint64_t live = w_alloc_live();
        Window* w = wframe(c.r.top, c.r.left, c.r.bottom, c.r.right, 7, 1);
        EXPECT_EQ(w != nullptr, c.opens) << "page " << c.page << " bottom " << c.r.bottom;
        if (w != nullptr) {
            EXPECT_EQ(wputs(w, 1, 1, "x"), 1);
            EXPECT_EQ(char_at(c.r.top + 1, c.r.left + 1, c.page), 'x');
            w = wclose(w);
        } else {
            EXPECT_EQ(top_window, nullptr);
        }
        EXPECT_EQ(w_alloc_live(), live);
        EXPECT_EQ(pc::stats().stray_writes, 0u) << "page " << c.page;
    }
}

TEST(Wframe, ClearsFramesAndPlacesTheCursorAtTheRequestedCorner) {
    Session pc(machine(pc::Adapter::VGA));
    set_frame_colors(14, 1);
    Window* w = wframe(5, 70, 10, 89, 15, 4);  // shifted to columns 61..80
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->attr, 0x4F);
    EXPECT_EQ("\n" + area_text(5, 61, 10, 80), R"(
╔══════════════════╗
║                  ║
║                  ║
║                  ║
║                  ║
╚══════════════════╝
)");
    EXPECT_EQ(attr_at(5, 61), 0x1E) << "frame in the frame colours";
    EXPECT_EQ(attr_at(10, 80), 0x1E);
    EXPECT_EQ(cell_at(7, 70), 0x4F20) << "inside blank in fg on bg";
    EXPECT_EQ(cursor(), (Cursor{6, 71})) << "the requested left + 1, not the shifted one";
}

TEST(Wclose, GivesBackTheCellsNoWindowAboveCovers) {
    Session pc(machine(pc::Adapter::VGA));
    Scene scene;
    Window* a = scene.open(3, 3, 12, 30, 'A', 0x1F);
    Window* b = scene.open(8, 20, 16, 50, 'B', 0x2F);
    EXPECT_EQ(wclose(nullptr), nullptr);
    EXPECT_EQ(wclose(a), nullptr);
    scene.forget(a);
    EXPECT_EQ(top_window, b);
    EXPECT_EQ(b->below, nullptr);
    EXPECT_EQ(b->depth, 1);
    EXPECT_EQ(snapshot(), scene.expected());
    wclose(b);
    EXPECT_EQ(snapshot(), scene.background());
    EXPECT_EQ(top_window, nullptr);
}

// Registered before the library registers wclose_all, so it runs after it.
std::vector<cell> screen_at_exit;
uint64_t live_at_exit = 0;
pc::Stats stats_at_exit{};
void look_at_exit() {
    stats_at_exit = pc::stats();
    screen_at_exit = snapshot();
    live_at_exit = w_alloc_live();
}
// Registered after wclose_all, so it runs just before it.
void count_from_here() { pc::reset_stats(); }

TEST(WcloseAll, ClosesTopDownAtProgramExit) {
    Session pc(machine(pc::Adapter::VGA));
    pc::at_exit(look_at_exit);
    paint_background();
    const std::vector<cell> before = snapshot();
    const uint64_t live = w_alloc_live();
    Window* a = wframe(2, 2, 12, 40, 1, 3);
    wframe(6, 20, 20, 70, 4, 7);
    wframe(1, 1, 25, 80, 0, 7);
    whide(a);
    pc::at_exit(count_from_here);
    EXPECT_THROW(crt::exit(0), pc::ProgramExit);
    EXPECT_EQ(top_window, nullptr);
    EXPECT_EQ(screen_at_exit, before);
    EXPECT_EQ(live_at_exit, live);
    // From the top down each window is on top when it closes: its saved
    // cells go back and nothing has to be lifted out of the way, so no cell
    // is read. The hidden window's place already shows what lies beneath.
    EXPECT_EQ(stats_at_exit.cells_read, 0u);
    EXPECT_EQ(stats_at_exit.cells_written, 25u * 80 + 15u * 51);
}

TEST(WcloseAll, OutsideATextModeLetsTheWindowsGoWithoutDrawing) {
    Session pc(machine(pc::Adapter::VGA));
    const uint64_t live = w_alloc_live();
    Window* w = wframe(2, 2, 12, 40, 1, 3);
    wframe(6, 20, 20, 70, 4, 7);
    set_mode(0x13);
    EXPECT_EQ(wopen(1, 1, 5, 5), nullptr);
    EXPECT_EQ(wclose(w), nullptr);
    EXPECT_EQ(stack_order().size(), 2u) << "wclose leaves the window open outside a text mode";
    pc::reset_stats();
    wclose_all();
    EXPECT_EQ(top_window, nullptr);
    EXPECT_EQ(w_alloc_live(), live);
    EXPECT_EQ(pc::stats().cells_written, 0u);
}

}  // namespace
}  // namespace vyx::testing
