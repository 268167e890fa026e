// The Demos menu and its window demonstrations: the jumping advertisement,
// the movable windows, twenty random windows, the scrolling window.
#include <gtest/gtest.h>

#include "tests/demo/demo_fixture.h"

namespace vyx::testing::demo_tests {
namespace {

// The open windows, top first.
std::vector<Window*> stack() {
    std::vector<Window*> out;
    // Follows the below links from top_window until null, so with no window open the result is
    // empty.
    for (Window* w = top_window; w != nullptr; w = w->below) out.push_back(w);
    return out;
}

// The tests first line up the driver's steps, and these play while run_program() runs inside
// quit(). Whatever a step captures by reference must therefore live until quit() returns, and
// results gathered by steps can be checked only after it.
class WindowDemos : public DemoTest {
  protected:
    // The Demos menu with the item of `hotkey` highlighted, so that choosing
    // it leaves the menu's look unchanged.
    void open_demos(char hotkey = 'A', Screen* menu = nullptr) {
        skip_introduction(driver());
        driver().key(K_RIGHT).type('d');
        // An empty action: it only holds back the arrow keys until the menu is on the screen.
        driver().when("Ratting Around", [] {});
        // One step down for each letter after A: 'D' sends three.
        for (char c = 'A'; c < hotkey; ++c) driver().key(K_DOWN);
        if (menu) driver().snapshot(*menu);
    }
    void quit() {
        // The first q closes the Demos menu, the second leaves the menu bar; a test must be back
        // in the Demos menu before it calls this.
        driver().type('q').type('q');
        driver().when_type("Thank you for watching", ' ');
        EXPECT_EQ(run_program(), 0);
        // Checked after the program has returned, when every window it allocated must have been
        // freed.
        EXPECT_EQ(w_alloc_live(), 0u);
    }
};

struct Leave {
    const char* name;
    std::function<void(Driver&)> act;
    // Whether the act alone closes the menu, which decides the screen expected after it.
    bool closes;
};

// Googletest finds this by the parameter's type and prints the name in its messages instead of the
// object's raw bytes.
void PrintTo(const Leave& l, std::ostream* os) { *os << l.name; }

// WithParamInterface adds only the parameter: WindowDemos is a googletest fixture already, and
// TestWithParam would bring in a second Test base.
class DemosMenuLeave : public WindowDemos, public ::testing::WithParamInterface<Leave> {};

TEST_P(DemosMenuLeave, OnlyQEscOrRightButtonCloseIt) {
    power();
    Driver& d = driver();
    Screen bar, menu, after;
    skip_introduction(d);
    d.key(K_RIGHT);
    // Taken after the move to the right, so that it shows the bar just as a closed menu must leave
    // it.
    d.snapshot(bar);
    d.type('d');
    d.when_snapshot("Ratting Around", menu);
    GetParam().act(d);
    d.snapshot(after);
    d.check([&] { EXPECT_TRUE(same_screen(GetParam().closes ? bar : menu, after)); });
    // A menu that stayed open needs a q of its own; otherwise the next one would only close the
    // menu and the farewell would not come.
    if (!GetParam().closes) d.type('q');
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemosMenuLeave,
    ::testing::Values(Leave{"q", [](Driver& d) { d.type('q'); }, true},
                      Leave{"esc", [](Driver& d) { d.key(K_ESC); }, true},
                      Leave{"right_button", [](Driver& d) { d.click(20, 60, 1); }, true},
                      Leave{"left_arrow", [](Driver& d) { d.key(K_LEFT); }, false},
                      Leave{"right_arrow", [](Driver& d) { d.key(K_RIGHT); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the advertisement's window is: the top window while it runs.
struct Place {
    int top, left;
};
// Reads top_window without a check, so a window must be open, and the advertisement must be the
// top one for the answer to mean anything.
Place advert_place() { return {top_window->top, top_window->left}; }

TEST_F(WindowDemos, AdvertisementJumpsTenTimesThenEndsByItself) {
    power();
    Driver& d = driver();
    Screen menu, after;
    open_demos('B', &menu);
    uint64_t started = 0;
    // Where the window stands each time the mouse cursor is shown again:
    // once it is drawn, then after every jump.
    std::vector<Place> places;
    // Interrupt 33h is the mouse driver, and its function 1 shows the cursor.
    Tap<0x33> tap([&places](const pc::Regs& r) {
        if (r.ax != 1 || top_window == nullptr) return;
        // Edges are inclusive, so differences of 8 and 41 mean 9 rows by 42 columns. The size
        // keeps other windows, such as the menu, out of the list.
        if (top_window->bottom - top_window->top == 8 && top_window->right - top_window->left == 41)
            places.push_back(advert_place());
    });
    // The clock is read in the same step as the key press, so the introduction and the menu do not
    // count in the time measured.
    d.then([&] {
        started = pc::now_ns();
        pc::key_press(host::keystroke_of('b'));
    });
    d.step(
        "the Demos menu again", [&d] { return d.settled() && !screen_shows("Welcome to C"); },
        [&] {
            after = Screen::now();
            // 11 waits of 27 pauses of two ticks: 32.6 s.
            const uint64_t took = pc::now_ns() - started;
            // 11 x 27 x 2 is 594 ticks, at about 18.2 a second; the bounds leave some two seconds
            // either way.
            EXPECT_GT(took, 31 * pc::NS_PER_SECOND);
            EXPECT_LT(took, 35 * pc::NS_PER_SECOND);
            EXPECT_TRUE(same_screen(menu, after));
        });
    quit();
    // The first place and ten jumps. An ASSERT, because the next lines index the list and must not
    // run on an empty one.
    ASSERT_EQ(places.size(), 11u);
    EXPECT_EQ(places[0].top, 7);
    EXPECT_EQ(places[0].left, 19);
    for (const Place& p : places) {  // 9 rows by 42 columns, wholly on the screen
        EXPECT_GE(p.top, 1);
        // The lowest top row: 17 + 8 = 25, the last row. In the same way the left edge stops at
        // 39, as 39 + 41 = 80.
        EXPECT_LE(p.top, 17);
        EXPECT_GE(p.left, 1);
        EXPECT_LE(p.left, 39);
    }
}

TEST_F(WindowDemos, AdvertisementJumpsAtOnceOnAKeyAndEndsOnEsc) {
    power();
    Driver& d = driver();
    open_demos('B');
    d.type('b');
    uint64_t key_at = 0;
    Place first{};
    d.when("Major Applications Software", [&] {
        // Noted before the key is pressed, to tell the jump from the place where the window stood.
        first = advert_place();
        EXPECT_EQ(row_text(9, 34, 12), "Welcome to C");  // centred on the screen
        EXPECT_EQ(attr_at(9, 34), attr(7, 1));
        EXPECT_EQ(attr_at(7, 19), attr(14, 1));
        key_at = pc::now_ns();
        pc::key_press(host::keystroke_of('x'));
    });
    d.step(
        "the jump",
        [&] {
            // A jump may change only the row or only the column, so either difference counts.
            return d.settled() &&
                   (advert_place().top != first.top || advert_place().left != first.left);
        },
        [&] {
            EXPECT_LT(pc::now_ns() - key_at, 500'000'000u);  // long before the 3 s wait ends
            // The lines travel with the window.
            const Place p = advert_place();
            // The same offsets as at the first place: 7 + 2 = 9 and 19 + 15 = 34, where the text
            // was found before the jump.
            EXPECT_EQ(row_text(p.top + 2, p.left + 15, 12), "Welcome to C");
            pc::key_press(K_ESC);
        });
    d.check([] { EXPECT_FALSE(screen_shows("Welcome to C")); });
    quit();
}

TEST_F(WindowDemos, MovingWindowsFollowArrowsAndMouseAndStayOnTheScreen) {
    power();
    Driver& d = driver();
    Screen menu, after;
    open_demos('C', &menu);
    d.type('c');
    d.when("Moving Window Menu", [] {
        const auto windows = stack();
        // An ASSERT inside a lambda returns from the lambda only; the steps after it still run.
        ASSERT_GE(windows.size(), 3u);
        EXPECT_EQ(row_text(1, 37, 12), " Window One ");
        EXPECT_EQ(attr_at(1, 37), attr(4, 7));
        EXPECT_EQ(row_text(1, 59, 12), " Window Two ");
        EXPECT_EQ(attr_at(1, 59), attr(1, 7));
    });
    d.key(K_ESC).click(20, 60, 1);  // nothing: only E ends the demonstration
    d.check([] { EXPECT_TRUE(screen_shows("Moving Window Menu")); });
    d.type('1');
    Window* one = nullptr;
    d.key(K_UP);  // at row 1 already
    d.check([&] {
        // Window One is on top once it is chosen. The pointer is kept for the later checks, which
        // follow the same window as it moves.
        one = top_window;
        EXPECT_EQ(one->top, 1);
        EXPECT_EQ(one->left, 33);
    });
    d.key(K_DOWN).key(K_RIGHT);
    d.check([&] {
        EXPECT_EQ(one->top, 2);
        EXPECT_EQ(one->left, 34);
        // The title starts four columns right of the window's left edge: 33 + 4 = 37 before the
        // move, 34 + 4 = 38 now.
        EXPECT_EQ(row_text(2, 38, 12), " Window One ");
    });
    d.click(24, 75);  // the corner near the bottom right: pushed against the edges
    d.check([&] {
        EXPECT_EQ(one->bottom, 25);
        EXPECT_EQ(one->right, 80);
    });
    d.type('h');
    d.when("Friendly Help", [] {
        EXPECT_EQ(row_text(7, 10, 60),
                  "Use the menu to select which window you want to move around.");
        EXPECT_EQ(row_text(10, 10, 60),
                  "you want to move the window and \"click\" with  the left mouse");
        pc::key_press(host::keystroke_of(' '));
    });
    // F1 and both mouse buttons together must open the same help as H; each time a space closes
    // it.
    d.key(K_F1);
    d.when_type("Friendly Help", ' ');
    d.both_buttons();
    d.when_type("Friendly Help", ' ');
    d.check([] { EXPECT_FALSE(screen_shows("Friendly Help")); });
    d.key(K_ESC);  // back to the menu
    // The menu moves too, and answers the mouse where it now stands.
    d.type('3').key(K_DOWN).key(K_DOWN).key(K_RIGHT).key(K_ESC);
    d.check([] {
        // Two steps down and one to the right from the corner at row 1, column 1.
        EXPECT_EQ(demo::move_menu.win->top, 3);
        EXPECT_EQ(demo::move_menu.win->left, 2);
        EXPECT_TRUE(screen_shows("Moving Window Menu"));
    });
    // The top border is at row 3, the first item at 4, so the fifth is at row 8.
    d.click(3 + 1 + 4, 10);  // its fifth row: End Demonstration
    d.snapshot(after);
    d.check([&] { EXPECT_TRUE(same_screen(menu, after)); });
    quit();
}

struct Adapter {
    const char* name;
    pc::Adapter adapter;
    int rows;  // while the windows shuffle
};

void PrintTo(const Adapter& a, std::ostream* os) { *os << a.name; }

class RandomWindows : public WindowDemos, public ::testing::WithParamInterface<Adapter> {};

TEST_P(RandomWindows, ShuffleInTheDensestTextUntilAKeyThenTwentyFiveRows) {
    power(GetParam().adapter);
    Driver& d = driver();
    Screen menu, after;
    open_demos('D', &menu);
    d.type('d');
    // The shuffle never waits: the key comes from inside its keyboard checks.
    int checks = 0;
    d.on_keyboard_check = [&] {
        // The count starts once twenty windows are open, since the left side of the || returns
        // first until then. Only the 500th check goes on, so the key is pressed just once.
        if (stack().size() < 20 || ++checks != 500) return;
        EXPECT_EQ(host::screen_rows(), GetParam().rows);
        const auto windows = stack();
        int shuffled = 0;
        for (Window* w : windows) {
            // Picks the shuffled windows, 7 rows by 21 columns, from the others in the stack, such
            // as the menu below them.
            if (w->bottom - w->top != 6 || w->right - w->left != 20) continue;
            ++shuffled;
            EXPECT_GE(w->top, 1);
            // The window's last row is top + 6: with 50 rows the top may be 44 at most, with 43
            // rows 37, with 25 rows 19.
            EXPECT_LE(w->top, GetParam().rows - 6);
            EXPECT_GE(w->left, 1);
            EXPECT_LE(w->left, 60);
        }
        EXPECT_EQ(shuffled, 20);
        pc::key_press(host::keystroke_of('z'));
    };
    d.step(
        "the shuffle has ended", [&] { return checks >= 500 && d.settled(); },
        [&] {
            after = Screen::now();
            EXPECT_EQ(host::screen_rows(), 25);
            EXPECT_TRUE(same_screen(menu, after));
            EXPECT_EQ(pc::keys_waiting(), 0u);  // the key was consumed
        });
    quit();
    EXPECT_GE(checks, 500);
}

INSTANTIATE_TEST_SUITE_P(Demo, RandomWindows,
                         ::testing::Values(Adapter{"vga", pc::Adapter::VGA, 50},
                                           Adapter{"ega", pc::Adapter::EGA, 43},
                                           Adapter{"cga", pc::Adapter::CGA, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowDemos, RandomWindowsEndOnAMouseClick) {
    power();
    Driver& d = driver();
    open_demos('D');
    d.type('d');
    int checks = 0;
    d.on_keyboard_check = [&] {
        // The button goes down and stays down until the shuffle has ended, so the press alone must
        // end it, without a release or a key.
        if (stack().size() >= 20 && ++checks == 300) pc::mouse_button(0, true);
    };
    d.step(
        "the shuffle has ended", [&] { return checks >= 300 && d.settled(); },
        [] {
            pc::mouse_button(0, false);
            EXPECT_EQ(host::screen_rows(), 25);
            EXPECT_TRUE(screen_shows("Ratting Around"));
            EXPECT_FALSE(screen_shows("Window 01"));
        });
    quit();
}

TEST_F(WindowDemos, ScrollingWindowKeepsItsLinesAndEndsWithinOneCycle) {
    power();
    Driver& d = driver();
    Screen menu, after;
    open_demos('E', &menu);
    d.type('e');
    const std::string sample = " A sample window scrolling ";
    d.step(
        "the lines moved down", [&] { return row_text(16, 27, 27) == sample; },
        [&] {
            // Five lines stand at the bottom of the window, with the five rows above them blank
            // over the full inner width of 39 columns.
            for (int r = 12; r <= 16; ++r) EXPECT_EQ(row_text(r, 27, 27), sample) << r;
            for (int r = 7; r <= 11; ++r) EXPECT_EQ(row_text(r, 21, 39), std::string(39, ' ')) << r;
            EXPECT_EQ(attr_at(12, 27), attr(1, 2));
            EXPECT_EQ(attr_at(7, 21), attr(15, 2));
            EXPECT_EQ(row_text(6, 22, 18), " Window Scrolling ");
            EXPECT_EQ(attr_at(6, 22), attr(15, 4));
        });
    uint64_t key_at = 0;
    // The loop draws between all its waits, so it never looks settled.
    d.step(
        "the lines back up", [&] { return row_text(9, 27, 27) == sample; },
        [&] {
            // The same five lines three rows higher, from 12 to 16 up to 9 to 13: none was lost on
            // the way down and back.
            for (int r = 9; r <= 13; ++r) EXPECT_EQ(row_text(r, 27, 27), sample) << r;
            key_at = pc::now_ns();
            pc::key_press(host::keystroke_of('s'));
        });
    d.step(
        "the Demos menu again", [&d] { return d.settled() && !screen_shows("Window Scrolling"); },
        [&] {
            // A cycle: two waits of ten ticks, 1.1 s.
            EXPECT_LT(pc::now_ns() - key_at, 1'200'000'000u);
            after = Screen::now();
            EXPECT_TRUE(same_screen(menu, after));
            EXPECT_EQ(pc::keys_waiting(), 0u);
        });
    quit();
}

TEST_F(WindowDemos, DemosMenuThatCannotOpenEndsAtOnce) {
    power();
    Driver& d = driver();
    Screen bar, after;
    skip_introduction(d);
    d.key(K_RIGHT);
    d.snapshot(bar);
    d.then([] {
        // Set just before the key, so that the first request refused is one made for the menu and
        // not one of the introduction's.
        w_alloc_fail_at(1);
        pc::key_press(host::keystroke_of('d'));
    });
    d.snapshot(after);
    d.check([&] { EXPECT_TRUE(same_screen(bar, after)); });
    // One q is enough here, as no menu is open above the bar.
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

// Windows of the demonstrations that cannot be opened: each request fails
// in turn where it matters, and the demonstration still gives the screen
// back and leaves nothing allocated.
struct Failure {
    const char* name;
    char hotkey;
    // Counted from 1, starting at the step that presses the hotkey.
    uint64_t failing_request;
    char leave;  // the key that ends what still runs, or 0
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class WindowDemoFailure : public WindowDemos, public ::testing::WithParamInterface<Failure> {};

TEST_P(WindowDemoFailure, GivesTheScreenBack) {
    power();
    Driver& d = driver();
    Screen menu, after;
    open_demos(GetParam().hotkey, &menu);
    uint16_t shape = 0;
    d.then([&] {
        // The BIOS keeps the cursor's shape in its data area; it is read before the demonstration
        // starts, to be compared once it has ended.
        shape = pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE));
        w_alloc_fail_at(GetParam().failing_request);
        pc::key_press(host::keystroke_of(GetParam().hotkey));
    });
    // The random windows shuffle the windows that did open, until a key.
    int checks = 0;
    d.on_keyboard_check = [&] {
        // Nineteen and not twenty, because one window fails to open. The 200th check with that
        // many open sends the key that ends the shuffle.
        if (stack().size() >= 19 && ++checks == 200) pc::key_press(host::keystroke_of('z'));
    };
    // With 0 no key is queued: the demonstration ends by itself, or for 'D' by the key from the
    // hook above.
    if (GetParam().leave != 0) d.type(GetParam().leave);
    d.snapshot(after);
    d.check([&] {
        EXPECT_TRUE(same_screen(menu, after));
        EXPECT_EQ(pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE)), shape);
        EXPECT_EQ(host::screen_rows(), 25);
        if (GetParam().hotkey == 'D') {
            EXPECT_GE(checks, 200);  // the nineteen windows that opened were shuffled
        }
    });
    quit();
}

// In the moving windows, a refused fifth request ends the demonstration without a key, while a
// refused first one leaves it running until E.
INSTANTIATE_TEST_SUITE_P(Demo, WindowDemoFailure,
                         ::testing::Values(Failure{"advertisement_window", 'B', 1, 0},
                                           Failure{"moving_windows_menu", 'C', 5, 0},
                                           Failure{"moving_window_one", 'C', 1, 'e'},
                                           Failure{"random_window_three", 'D', 5, 0},
                                           Failure{"scrolling_window", 'E', 1, 's'}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyx::testing::demo_tests
