#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/window/window_fixture.h"

namespace vyx::testing {
namespace {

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
        const uint64_t live = w_alloc_live();
        {
            FailAllocation fail(c.nth);
            EXPECT_EQ(c.open(), nullptr) << c.what;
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
// been off the screen, so lifting them needs their saved_self buffers.
struct Crowd {
    Scene scene;
    Window* low = scene.open(5, 5, 15, 40, 'L', 0x1F);
    Window* mid = scene.open(10, 30, 18, 60, 'M', 0x2F);
    Window* high = scene.open(2, 35, 12, 70, 'H', 0x3F);
};

TEST(MemoryExhausted, StackOperationsThatCannotLiftAreRefusedWhole) {
    struct Case {
        const char* what;
        std::function<int(Crowd&)> op;  // the operation's result
        int refused;                    // its result when refused
    };
    const Case cases[] = {
        {"raise",
         [](Crowd& c) {
             wstack(c.low, WSTACK_RAISE);
             return top_window == c.low ? 1 : 0;
         },
         0},
        {"hide", [](Crowd& c) { return whide(c.low); }, 0},
        {"move", [](Crowd& c) { return wmove(c.low, 12, 20); }, 0},
        {"wputs", [](Crowd& c) { return wputs(c.low, 1, 1, "text"); }, 0},
        {"wcputs", [](Crowd& c) { return wcputs(c.low, 1, 1, 4, 7, "text"); }, 0},
        {"wtitle", [](Crowd& c) { return wtitle(c.low, 0, 0, "title"); }, 0},
        {"wclear", [](Crowd& c) { return wclear(c.low, 1); }, 0},
        {"wbar", [](Crowd& c) { return wbar(c.low, 1, 1, 0, 7, 3); }, 0},
        {"wscroll", [](Crowd& c) { return wscroll(c.low, 1, 1); }, 0},
    };
    // Three buffers are needed (mid, high, then low itself); each can fail.
    for (const Case& c : cases) {
        for (uint64_t nth : {1u, 2u, 3u}) {
            Session pc(machine(pc::Adapter::VGA));
            Crowd crowd;
            const std::string what =
                std::string(c.what) + " failing allocation " + std::to_string(nth);
            const std::vector<Window*> order = stack_order();
            const Rect place = rect_of(crowd.low);
            const uint64_t live = w_alloc_live();
            int result;
            {
                FailAllocation fail(nth);
                result = c.op(crowd);
                ASSERT_TRUE(fail.happened()) << what;
            }
            EXPECT_EQ(result, c.refused) << what;
            EXPECT_EQ(w_alloc_live(), live) << what << ": the buffers taken for it are given back";
            EXPECT_EQ(stack_order(), order) << what;
            EXPECT_EQ(rect_of(crowd.low), place) << what;
            for (Window* w : order) EXPECT_EQ(w->hidden, 0) << what;
            EXPECT_EQ(snapshot(), crowd.scene.expected()) << what;
            // With memory back, the same operation goes through.
            EXPECT_NE(c.op(crowd), c.refused) << what;
        }
    }
}

TEST(MemoryExhausted, ClosingStillClosesWhenTheWindowsAboveCannotBeLifted) {
    // The same close with and without memory ends in the same screen and
    // the same cells saved under the windows left.
    auto run = [](bool exhausted) {
        Session pc(machine(pc::Adapter::VGA));
        Crowd crowd;
        std::vector<cell> mid_under;
        const uint64_t live = w_alloc_live();
        {
            FailAllocation fail(exhausted ? 1 : 0);
            EXPECT_EQ(wclose(crowd.low), nullptr);
            EXPECT_EQ(fail.happened(), exhausted);
        }
        crowd.scene.forget(crowd.low);
        // Record and saved_under gone; lifting gave the two above their saved_self.
        EXPECT_EQ(w_alloc_live(), exhausted ? live - 2 : live);
        EXPECT_EQ(stack_order(), (std::vector<Window*>{crowd.high, crowd.mid}));
        EXPECT_EQ(snapshot(), crowd.scene.expected());
        std::vector<cell> screens = snapshot();
        // What lies beneath the two windows left shows when they go.
        wclose(crowd.high);
        crowd.scene.forget(crowd.high);
        EXPECT_EQ(snapshot(), crowd.scene.expected());
        wclose(crowd.mid);
        EXPECT_EQ(snapshot(), crowd.scene.background());
        return screens;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST(MemoryExhausted, ShowingAndClosingNeedNoMemory) {
    Session pc(machine(pc::Adapter::VGA));
    Crowd crowd;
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
