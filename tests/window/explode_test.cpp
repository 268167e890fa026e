#include <gtest/gtest.h>

#include <vector>

#include "tests/window/window_fixture.h"

namespace vyx::testing {
namespace {

constexpr int FILL_ATTR = 0x4E;  // yellow on red: no background cell has it
constexpr uint16_t TIMER_CONTROL_PORT = 0x43;

struct Box {
    int top, left, bottom, right;
    bool operator==(const Box&) const = default;
};

// The rectangle of cells in the fill attribute, or all zero when there is none.
Box filled_box() {
    ScreenSize s = screen_size();
    Box b{0, 0, 0, 0};
    bool any = false;
    for (int r = 1; r <= s.rows; ++r)
        for (int c = 1; c <= s.cols; ++c) {
            if (attr_at(r, c) != FILL_ATTR) continue;
            if (!any) b = {r, c, r, c};
            any = true;
            b = {std::min(b.top, r), std::min(b.left, c), std::max(b.bottom, r),
                 std::max(b.right, c)};
        }
    return b;
}

// Opens the window with wexplode and records, at every point where the
// program waits (the pauses, or the retrace waits on a CGA), the rectangle
// filled so far, each new one once.
struct Explosion {
    Window* w = nullptr;
    std::vector<Box> seen;
    uint64_t pauses = 0;
    uint64_t fill_cells = 0;
};

Explosion explode(Session& pc, Box r) {
    paint_background();
    Explosion e;
    pc->on_idle([&e](host::Headless&) {
        Box b = filled_box();
        if (b.top != 0 && (e.seen.empty() || !(e.seen.back() == b))) e.seen.push_back(b);
    });
    pc::reset_stats();
    e.w = wexplode(r.top, r.left, r.bottom, r.right, 14, 4);
    pc->on_idle(nullptr);
    e.pauses = pc::stats().port_writes[TIMER_CONTROL_PORT];
    e.fill_cells = pc::stats().cells_written;
    return e;
}

// Cells written by wframe for the same window: its one fill and the frame.
// Opened over whatever is there and closed again.
uint64_t framed_cells(Box r) {
    pc::reset_stats();
    Window* f = wframe(r.top, r.left, r.bottom, r.right, 14, 4);
    const uint64_t written = pc::stats().cells_written;
    wclose(f);
    return written;
}

TEST(Wexplode, TheIntroductionWindowGrowsOneCellAStepWithAPauseEach) {
    Session pc(machine(pc::Adapter::VGA));
    const Box intro{6, 8, 20, 72};
    Explosion e = explode(pc, intro);
    ASSERT_NE(e.w, nullptr);
    EXPECT_EQ(e.pauses, 31u);
    ASSERT_EQ(e.seen.size(), 31u) << "one rectangle shown at each pause";
    EXPECT_EQ(e.seen.front(), (Box{12, 39, 14, 41}));
    EXPECT_EQ(e.seen[1], (Box{11, 38, 15, 42}));
    EXPECT_EQ(e.seen[6], (Box{6, 33, 20, 47})) << "the rows reach 6..20 after 6 steps";
    EXPECT_EQ(e.seen[7], (Box{6, 32, 20, 48})) << "then only the columns widen";
    EXPECT_EQ(e.seen.back(), (Box{6, 9, 20, 71})) << "the last pause precedes the full fill";
    // 32 fills of growing rectangles in all, the last the whole window.
    uint64_t fills = 0;
    for (const Box& b : e.seen)
        fills += static_cast<uint64_t>(b.bottom - b.top + 1) * (b.right - b.left + 1);
    EXPECT_EQ(e.fill_cells - framed_cells(intro), fills);
    EXPECT_EQ(cell_at(6, 8) & 0xFF, 0xC9) << "framed at the end";
    EXPECT_EQ(cell_at(13, 40), FILL_ATTR << 8 | ' ');
    EXPECT_EQ(e.w->attr, FILL_ATTR);
}

TEST(Wexplode, OnTheCgaItGrowsTwoCellsAStepWithoutPauses) {
    Session pc(machine(pc::Adapter::CGA));
    const Box intro{6, 8, 20, 72};
    Explosion e = explode(pc, intro);
    ASSERT_NE(e.w, nullptr);
    EXPECT_EQ(e.pauses, 0u);
    // The rectangles of the 16 steps: the rows go 12..14, 10..16, 8..18 and
    // stay at 6..20; the columns widen by two a side to 9..71, then to 8..72.
    std::vector<Box> steps;
    for (int k = 0; k <= 16; ++k)
        steps.push_back({std::max(6, 12 - 2 * k), std::max(8, 39 - 2 * k), std::min(20, 14 + 2 * k),
                         std::min(72, 41 + 2 * k)});
    EXPECT_EQ(steps[15], (Box{6, 9, 20, 71}));
    uint64_t fills = 0;
    for (size_t k = 0; k + 1 < steps.size(); ++k)
        fills += static_cast<uint64_t>(steps[k].bottom - steps[k].top + 1) *
                 (steps[k].right - steps[k].left + 1);
    EXPECT_EQ(e.fill_cells - framed_cells(intro), fills) << "17 fills, the last the window";
    EXPECT_EQ(cell_at(20, 72) & 0xFF, 0xBC);
    EXPECT_EQ(cell_at(13, 40), FILL_ATTR << 8 | ' ');
}

TEST(Wexplode, SmallWindowsEndFramedWithinTheirEdges) {
    const Box cases[] = {
        {10, 10, 12, 12},  // 3 x 3: one fill, no growth step and no pause
        {10, 10, 10, 10},  // one cell
        {10, 10, 11, 30},  // two rows
        {5, 40, 20, 41},   // two columns
        {25, 1, 25, 80},   // one full row
    };
    for (const Box& r : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Explosion e = explode(pc, r);
        ASSERT_NE(e.w, nullptr);
        const int height = r.bottom - r.top + 1, width = r.right - r.left + 1;
        const int steps =
            std::max(std::max(0, (height - 3 + 1) / 2), std::max(0, (width - 3 + 1) / 2));
        EXPECT_EQ(e.pauses, static_cast<uint64_t>(steps)) << r.top << "," << r.left;
        for (const Box& b : e.seen) {
            EXPECT_GE(b.top, r.top);
            EXPECT_GE(b.left, r.left);
            EXPECT_LE(b.bottom, r.bottom);
            EXPECT_LE(b.right, r.right);
        }
        // Outside the window the background is untouched.
        ScreenSize s = screen_size();
        for (int row = 1; row <= s.rows; ++row)
            for (int col = 1; col <= s.cols; ++col) {
                const bool inside =
                    row >= r.top && row <= r.bottom && col >= r.left && col <= r.right;
                if (!inside) {
                    ASSERT_EQ(cell_at(row, col), background_cell(row, col)) << row << "," << col;
                }
            }
        wclose(e.w);
        EXPECT_EQ(cell_at(r.top, r.left), background_cell(r.top, r.left));
    }
}

TEST(Wexplode, ARequestOffTheRightEdgeGrowsTowardTheShiftedWindow) {
    Session pc(machine(pc::Adapter::VGA));
    Explosion e = explode(pc, {5, 70, 11, 89});
    ASSERT_NE(e.w, nullptr);
    EXPECT_EQ(e.w->left, 61);
    EXPECT_EQ(e.seen.front(), (Box{7, 69, 9, 71}));
    EXPECT_EQ(filled_box(), (Box{6, 62, 10, 79})) << "inside the frame at the shifted place";
    EXPECT_EQ(cell_at(5, 61) & 0xFF, 0xC9);
    EXPECT_EQ(cursor(), (Cursor{6, 71}));
}

TEST(Wexplode, DrawsNothingWhenTheWindowCannotBeOpened) {
    for (uint64_t nth : {1u, 2u}) {
        Session pc(machine(pc::Adapter::VGA));
        paint_background();
        const std::vector<cell> before = snapshot();
        const uint64_t live = w_alloc_live();
        pc::reset_stats();
        {
            FailAllocation fail(nth);
            EXPECT_EQ(wexplode(6, 8, 20, 72, 14, 4), nullptr);
            EXPECT_TRUE(fail.happened());
        }
        EXPECT_EQ(pc::stats().port_writes[TIMER_CONTROL_PORT], 0u);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(w_alloc_live(), live);
        EXPECT_EQ(top_window, nullptr);
    }
}

}  // namespace
}  // namespace vyx::testing
