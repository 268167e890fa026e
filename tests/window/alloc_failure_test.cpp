/*
 * Refuses a chosen allocation while window calls run, then checks that a refused call reports
 * failure and leaves the window stack and the screen as they were. The windows are opened through
 * a Scene, which also supplies the picture the screen should show. The call under test runs in a
 * block holding a FailAllocation, and its happened() tells whether memory was asked for at all, so
 * the same guard proves both a refusal and the absence of any allocation. Once the block ends,
 * allocation works again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/window/window_fixture.h"

namespace vyx::testing {
namespace {

// A copy of a window's place, kept by value so that it can be compared after the window has been
// operated on. rect_of fills it by brace initialization, which rejects narrowing, so the members
// must be able to hold the Window's own coordinates.
struct Rect {
    int16_t top, left, bottom, right;
    bool operator==(const Rect&) const = default;
};
Rect rect_of(const Window* w) { return {w->top, w->left, w->bottom, w->right}; }

TEST(MemoryExhausted, OpeningFailsWithNothingAllocatedDrawnOrStacked) {
    struct Case {
        const char* what;
        uint64_t nth;  // 1: the record, 2: saved_under
        std::function<Window*()> open;
    };
    // Each window overlaps `below` in rows 5 to 8, columns 5 to 12, so a stray draw would also
    // damage that window's cells.
    const Case cases[] = {
        {"wopen record", 1, [] { return wopen(5, 5, 10, 30); }},
        {"wopen saved_under", 2, [] { return wopen(5, 5, 10, 30); }},
        {"wframe record", 1, [] { return wframe(5, 5, 10, 30, 7, 1); }},
        {"wframe saved_under", 2, [] { return wframe(5, 5, 10, 30, 7, 1); }},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Scene scene;
        Window* below = scene.open(3, 3, 8, 12, 'B', 0x1F);
        set_cursor(20, 20);
        // Counted after `below` is open, so its blocks belong to the baseline. When the second
        // allocation fails, the count returns here only if the record already obtained is given
        // back.
        const uint64_t live = w_alloc_live();
        {
            FailAllocation fail(c.nth);
            EXPECT_EQ(c.open(), nullptr) << c.what;
            // Without this check a case would prove nothing about memory if the call failed for
            // some other reason.
            EXPECT_TRUE(fail.happened()) << c.what;
        }
        EXPECT_EQ(w_alloc_live(), live) << c.what;
        EXPECT_EQ(stack_order(), std::vector<Window*>{below}) << c.what;
        EXPECT_EQ(snapshot(), scene.expected()) << c.what;
        int row = 0, col = 0;
        get_cursor(&row, &col);
        EXPECT_EQ(row, 20) << c.what << ": the cursor stays";
    }
}

// Over `low`, two windows that overlap it and each other and have never
// been off the screen.
struct Crowd {
    // The scene must be declared first, because the initializers below use it in declaration
    // order. That order also stacks the windows, `high` on top; all three share rows 10 to 12,
    // columns 35 to 40.
    Scene scene;
    Window* low = scene.open(5, 5, 15, 40, 'L', 0x1F);
    Window* mid = scene.open(10, 30, 18, 60, 'M', 0x2F);
    Window* high = scene.open(2, 35, 12, 70, 'H', 0x3F);
};

// Only taking a window off the screen with its cells kept (hiding, moving)
// needs memory: the window's own saved_self, the first time. Nothing else
// allocates, so nothing else can be refused for want of memory.
TEST(MemoryExhausted, OnlyHidingAndMovingNeedMemoryAndAreRefusedWhole) {
    struct Case {
        const char* what;
        std::function<int(Crowd&)> op;  // the operation's result
        bool needs_memory;
    };
    const Case cases[] = {
        {"raise",
         [](Crowd& c) {
             // The outcome is read from top_window, to fit the 1 or 0 of the other operations.
             wstack(c.low, WSTACK_RAISE);
             return top_window == c.low ? 1 : 0;
         },
         false},
        {"hide", [](Crowd& c) { return whide(c.low); }, true},
        {"move", [](Crowd& c) { return wmove(c.low, 12, 20); }, true},
        {"wputs", [](Crowd& c) { return wputs(c.low, 1, 1, "text"); }, false},
        {"wcputs", [](Crowd& c) { return wcputs(c.low, 1, 1, 4, 7, "text"); }, false},
        {"wtitle", [](Crowd& c) { return wtitle(c.low, 0, 0, "title"); }, false},
        {"wclear", [](Crowd& c) { return wclear(c.low, 1); }, false},
        {"wbar", [](Crowd& c) { return wbar(c.low, 1, 1, 0, 7, 3); }, false},
        {"wscroll", [](Crowd& c) { return wscroll(c.low, 1, 1); }, false},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Crowd crowd;
        const std::vector<Window*> order = stack_order();
        const Rect place = rect_of(crowd.low);
        const uint64_t live = w_alloc_live();
        int result;
        bool failed;
        {
            FailAllocation fail(1);
            result = c.op(crowd);
            failed = fail.happened();
        }
        EXPECT_EQ(failed, c.needs_memory) << c.what;
        EXPECT_EQ(w_alloc_live(), live) << c.what << ": nothing is left allocated";
        if (!c.needs_memory) {
            EXPECT_EQ(result, 1) << c.what;
            // `low` starts at the bottom, so this shows that writing to a covered window raises
            // it, still without memory.
            EXPECT_EQ(top_window, crowd.low) << c.what;
            continue;
        }
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(stack_order(), order) << c.what;
        EXPECT_EQ(rect_of(crowd.low), place) << c.what;
        for (Window* w : order) EXPECT_EQ(w->hidden, 0) << c.what;
        EXPECT_EQ(snapshot(), crowd.scene.expected()) << c.what;
        // With memory back, the same operation goes through.
        EXPECT_EQ(c.op(crowd), 1) << c.what;
        // The refused attempt left no block behind, so the retry adds exactly one, which stays
        // with the window.
        EXPECT_EQ(w_alloc_live(), live + 1) << c.what << ": low's saved_self";
    }
}

TEST(MemoryExhausted, ClosingAWindowUnderOthersNeedsNoMemory) {
    Session pc(machine(pc::Adapter::VGA));
    Crowd crowd;
    const uint64_t live = w_alloc_live();
    {
        FailAllocation fail(1);
        EXPECT_EQ(wclose(crowd.low), nullptr);
        EXPECT_FALSE(fail.happened());
    }
    crowd.scene.forget(crowd.low);
    // `low` was never hidden or moved, so it has no saved_self and only two blocks come back.
    EXPECT_EQ(w_alloc_live(), live - 2) << "the record and saved_under given back";
    EXPECT_EQ(stack_order(), (std::vector<Window*>{crowd.high, crowd.mid}));
    EXPECT_EQ(snapshot(), crowd.scene.expected());
    // What lies beneath the two windows left shows when they go.
    wclose(crowd.high);
    crowd.scene.forget(crowd.high);
    EXPECT_EQ(snapshot(), crowd.scene.expected());
    wclose(crowd.mid);
    EXPECT_EQ(snapshot(), crowd.scene.background());
}

TEST(MemoryExhausted, ShowingAndClosingNeedNoMemory) {
    Session pc(machine(pc::Adapter::VGA));
    Crowd crowd;
    // Hidden before the guard exists, since this is the step that allocates.
    ASSERT_EQ(whide(crowd.mid), 1);
    {
        FailAllocation fail(1);
        EXPECT_EQ(wshow(crowd.mid), 1);
        EXPECT_EQ(top_window, crowd.mid);
        EXPECT_EQ(snapshot(), crowd.scene.expected());
        wclose(crowd.mid);  // the top window
        crowd.scene.forget(crowd.mid);
        EXPECT_FALSE(fail.happened());
    }
    EXPECT_EQ(snapshot(), crowd.scene.expected());
}

}  // namespace
}  // namespace vyx::testing
