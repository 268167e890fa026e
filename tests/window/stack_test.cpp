#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/window/window_fixture.h"
#include "window/stack_internal.h"

namespace vyx::testing {
namespace {

Window rect(int top, int left, int bottom, int right, int page = 0) {
    Window w{};
    w.top = static_cast<int16_t>(top);
    w.left = static_cast<int16_t>(left);
    w.bottom = static_cast<int16_t>(bottom);
    w.right = static_cast<int16_t>(right);
    w.page = static_cast<int16_t>(page);
    return w;
}

TEST(WOverlap, SharesACellOnTheSamePage) {
    struct Case {
        Window a, b;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {rect(1, 1, 5, 10), rect(3, 10, 8, 20), 1, "right edge on the other's left edge"},
        {rect(1, 1, 5, 10), rect(3, 11, 8, 20), 0, "right + 1 is the other's left"},
        {rect(1, 1, 5, 10), rect(5, 1, 8, 10), 1, "bottom row on the other's top row"},
        {rect(1, 1, 5, 10), rect(6, 1, 8, 10), 0, "one row apart"},
        {rect(8, 2, 10, 70), rect(2, 30, 20, 35), 1, "wide and short across tall and narrow"},
        {rect(5, 5, 15, 40), rect(7, 10, 9, 20), 1, "one inside the other"},
        {rect(5, 5, 15, 40), rect(5, 5, 15, 40, 1), 0, "same cells, different pages"},
        {rect(1, 1, 1, 1), rect(1, 1, 1, 1), 1, "one cell"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w_overlap(&c.a, &c.b), c.expected) << c.what;
        EXPECT_EQ(w_overlap(&c.b, &c.a), c.expected) << c.what << " (swapped)";
    }
}

// X at the bottom, Y over it, Z on top; Y overlaps X, Z overlaps Y but not X.
// W lies apart from all three.
struct Xyz {
    Scene scene;
    Window* w = scene.open(18, 60, 22, 75, 'W', 0x5F);
    Window* x = scene.open(2, 2, 8, 20, 'X', 0x1F);
    Window* y = scene.open(6, 15, 14, 35, 'Y', 0x2F);
    Window* z = scene.open(12, 30, 18, 50, 'Z', 0x3F);
};

TEST(Wstack, RaisingCopiesOnlyTheCellsTheWindowsAboveCovered) {
    Session pc(machine(pc::Adapter::VGA));
    Xyz s;
    pc::reset_stats();
    wstack(s.x, WSTACK_RAISE);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{s.x, s.z, s.y, s.w}));
    EXPECT_EQ(s.x->depth, 1);
    EXPECT_EQ(s.z->depth, 2);
    EXPECT_EQ(s.y->depth, 3);
    EXPECT_EQ(s.w->depth, 4);
    EXPECT_EQ(s.x->above, nullptr);
    EXPECT_EQ(s.w->below, nullptr);
    EXPECT_EQ(snapshot(), s.scene.expected());
    // Only the cells of X under Y (rows 6-8, columns 15-20) change on the
    // screen: each is read once (into X's saved_under) and written once (X's
    // own cell). Z, over Y but not X, and W are never touched.
    const uint64_t covered = 3 * 6;
    EXPECT_EQ(pc::stats().cells_read, covered);
    EXPECT_EQ(pc::stats().cells_written, covered);
    for (Window* p : {s.w, s.x, s.y, s.z}) EXPECT_EQ(p->hidden, 0);
}

TEST(Wstack, RaisingAWindowNothingAboveOverlapsCopiesNoCell) {
    Session pc(machine(pc::Adapter::VGA));
    Xyz s;
    const std::vector<cell> before = snapshot();
    pc::reset_stats();
    wstack(s.w, WSTACK_RAISE);
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{s.w, s.z, s.y, s.x}));
    EXPECT_EQ(s.x->depth, 4);
    wstack(s.w, WSTACK_RAISE);  // the top window: nothing at all
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(s.w->saved_self, nullptr) << "no buffer was needed";
}

TEST(Wstack, HideAndShow) {
    Session pc(machine(pc::Adapter::VGA));
    Xyz s;
    // Hiding a window under others keeps those above intact and the order.
    EXPECT_EQ(whide(s.y), 1);
    EXPECT_EQ(s.y->hidden, 1);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{s.z, s.y, s.x, s.w}));
    EXPECT_EQ(snapshot(), s.scene.expected());
    // Hiding it again, or showing a window that is not hidden, changes nothing.
    pc::reset_stats();
    EXPECT_EQ(whide(s.y), 1);
    EXPECT_EQ(wshow(s.x), 1);
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{s.z, s.y, s.x, s.w}));
    // A window opened over the hidden one's place meanwhile; showing draws
    // the hidden window over everything and makes it the top window.
    Window* v = s.scene.open(5, 10, 15, 40, 'V', 0x4F);
    EXPECT_EQ(wshow(s.y), 1);
    EXPECT_EQ(top_window, s.y);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{s.y, v, s.z, s.x, s.w}));
    EXPECT_EQ(snapshot(), s.scene.expected());
    // Hiding the top window puts back the cells beneath it.
    EXPECT_EQ(whide(s.y), 1);
    EXPECT_EQ(snapshot(), s.scene.expected());
    EXPECT_EQ(whide(nullptr), 0);
    EXPECT_EQ(wshow(nullptr), 0);
}

TEST(Wstack, AHiddenWindowStaysHiddenWhileOthersChangeAndClosesWithoutDrawing) {
    Session pc(machine(pc::Adapter::VGA));
    Xyz s;
    whide(s.y);
    wstack(s.x, WSTACK_RAISE);
    wmove(s.z, 5, 12);
    EXPECT_EQ(s.y->hidden, 1);
    EXPECT_EQ(snapshot(), s.scene.expected());
    pc::reset_stats();
    wclose(s.y);
    s.scene.forget(s.y);
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(snapshot(), s.scene.expected());
}

TEST(Wstack, WindowsOnDifferentPagesNeverOverlap) {
    Session pc(machine(pc::Adapter::VGA));
    Window* front = wframe(5, 5, 15, 40, 1, 7);
    ASSERT_EQ(set_page(1), 1);
    Window* other = wframe(5, 5, 15, 40, 4, 7);
    ASSERT_EQ(other->page, 1);
    set_page(0);
    pc::reset_stats();
    wstack(front, WSTACK_RAISE);
    EXPECT_EQ(cells_copied(), 0u);
    EXPECT_EQ(top_window, front);
    wclose(front);
    wclose(other);
}

// Each operation through the dispatcher itself, on the X/Y/Z scene.
TEST(Wstack, EachOperationNumberDoesItsOwnWork) {
    enum Screen { PAINTERS_RULE, UNCHANGED };
    struct Case {
        const char* what;
        int op;
        Window* Xyz::*target;
        std::function<void(Xyz&)> before;  // puts the target in the state the op expects
        Window* Xyz::*order[4];            // the stack from the top afterwards
        int hidden;                        // the target's afterwards
        Screen screen;
    };
    const auto nothing = [](Xyz&) {};
    const Case cases[] = {
        {"raise",
         WSTACK_RAISE,
         &Xyz::x,
         nothing,
         {&Xyz::x, &Xyz::z, &Xyz::y, &Xyz::w},
         0,
         PAINTERS_RULE},
        {"unlink", WSTACK_UNLINK, &Xyz::y, nothing, {&Xyz::z, &Xyz::x, &Xyz::w}, 2, PAINTERS_RULE},
        {"push",
         WSTACK_PUSH,
         &Xyz::x,
         [](Xyz& s) { w_detach(s.x); },
         {&Xyz::x, &Xyz::z, &Xyz::y, &Xyz::w},
         0,
         UNCHANGED},
        {"hide",
         WSTACK_HIDE,
         &Xyz::y,
         nothing,
         {&Xyz::z, &Xyz::y, &Xyz::x, &Xyz::w},
         1,
         PAINTERS_RULE},
        {"show",
         WSTACK_SHOW,
         &Xyz::y,
         [](Xyz& s) { whide(s.y); },
         {&Xyz::y, &Xyz::z, &Xyz::x, &Xyz::w},
         0,
         PAINTERS_RULE},
    };
    for (const Case& c : cases) {
        Session pc(machine(pc::Adapter::VGA));
        Xyz s;
        c.before(s);
        const std::vector<cell> before = snapshot();
        Window* target = s.*c.target;
        wstack(target, c.op);
        std::vector<Window*> order;
        for (Window* Xyz::*member : c.order)
            if (member != nullptr) order.push_back(s.*member);
        EXPECT_EQ(stack_order(), order) << c.what;
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i]->depth, static_cast<int>(i + 1)) << c.what;
        EXPECT_EQ(target->hidden, c.hidden) << c.what;
        EXPECT_EQ(snapshot(), c.screen == UNCHANGED ? before : s.scene.expected()) << c.what;
        if (c.op == WSTACK_UNLINK) {  // out of the stack: given back as wclose would
            s.scene.forget(target);
            w_free(target->saved_under);
            w_free(target->saved_self);
            target->~Window();
            w_free(target);
        }
    }
}

TEST(Wstack, AnyOtherOperationOnlyRenumbers) {
    Session pc(machine(pc::Adapter::VGA));
    Xyz s;
    s.y->depth = 42;
    pc::reset_stats();
    wstack(s.y, 9);
    EXPECT_EQ(s.y->depth, 2);
    EXPECT_EQ(stack_order(), (std::vector<Window*>{s.z, s.y, s.x, s.w}));
    EXPECT_EQ(cells_copied(), 0u);
}

}  // namespace
}  // namespace vyx::testing
