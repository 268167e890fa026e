// The mouse demonstrations (Demos menu, item A): the confined mouse, the
// which-button test and the dragged window in 43 or 50 rows, or the
// complaint when no mouse driver is installed.
#include <gtest/gtest.h>

#include "tests/demo/demo_fixture.h"

namespace vyx::testing::demo_tests {
namespace {

// The BIOS keeps the cursor's first and last scan lines in this word, so comparing it shows
// whether a change of font left the cursor's shape altered.
uint16_t cursor_shape_word() { return pc::peekw(pc::bda::at(pc::bda::CURSOR_SHAPE)); }

class MouseDemos : public DemoTest {
  protected:
    // The Demos menu up with its first item highlighted.
    void open_demos(Screen* menu) {
        // The caller's screen is filled in during the run, so it has to outlive quit(). The wait
        // for an item's text keeps the snapshot from being taken before the menu is drawn.
        skip_introduction(driver());
        driver().key(K_RIGHT).type('d');
        driver().when("Ratting Around", [] {});
        driver().snapshot(*menu);
    }
    void quit() {
        // The first q closes the Demos menu, the second chooses Quit on the bar.
        driver().type('q').type('q');
        driver().when_type("Thank you for watching", ' ');
        EXPECT_EQ(run_program(), 0);
        EXPECT_EQ(w_alloc_live(), 0u);
    }
};

struct NoMouseCase {
    const char* name;
    bool press_key;
};

void PrintTo(const NoMouseCase& c, std::ostream* os) { *os << c.name; }

class NoMouse : public MouseDemos, public ::testing::WithParamInterface<NoMouseCase> {};

TEST_P(NoMouse, ComplaintShowsFiveSecondsOrUntilAKey) {
    power(pc::Adapter::VGA, false);
    Driver& d = driver();
    Screen menu, after;
    open_demos(&menu);
    uint64_t shown_at = 0;
    d.type('a');
    d.when("You have not installed your MOUSE!", [&] {
        // Times are read from the PC's clock inside the steps, so they measure how long the
        // message stood in the program's time.
        shown_at = pc::now_ns();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row_text(11 + i, 23, 34), demo::no_mouse_message[i]);
            EXPECT_EQ(attr_at(11 + i, 23), attr(4, 0));
        }
        if (GetParam().press_key) pc::key_press(host::keystroke_of('k'));
    });
    // The step waits for text to vanish, which when() cannot express. Waiting for a menu item
    // would not do, as the menu may still show around the message.
    d.step(
        "the Demos menu again", [&d] { return d.settled() && !screen_shows("Shame on you!"); },
        [&] {
            const uint64_t shown_for = pc::now_ns() - shown_at;
            if (GetParam().press_key) {
                // The wait is made of pauses of two ticks, about 0.11 s each, so half a second
                // leaves room for about four of them after the key.
                EXPECT_LT(shown_for, pc::NS_PER_SECOND / 2);
            } else {  // 45 pauses of two ticks: 4.94 s
                EXPECT_GT(shown_for, 4 * pc::NS_PER_SECOND);
                EXPECT_LT(shown_for, 6 * pc::NS_PER_SECOND);
            }
            after = Screen::now();
            EXPECT_TRUE(same_screen(menu, after));
        });
    quit();
}

INSTANTIATE_TEST_SUITE_P(Demo, NoMouse,
                         ::testing::Values(NoMouseCase{"until_a_key", true},
                                           NoMouseCase{"about_five_seconds", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Adapter {
    const char* name;
    pc::Adapter adapter;
    // With 8-line characters, the VGA's 400 lines give 50 rows and the EGA's 350 give 43; the CGA
    // stays at 25.
    int rows;  // during the demonstrations
};

void PrintTo(const Adapter& a, std::ostream* os) { *os << a.name; }

class WithMouse : public MouseDemos, public ::testing::WithParamInterface<Adapter> {};

// The confined mouse's window is on top: 13 rows by 61 columns.
bool confined_window_up() {
    // The edges are inclusive, so differences of 12 and 60 mean 13 rows and 61 columns. The null
    // test comes first because no window may be open when a mouse call arrives.
    return top_window != nullptr && top_window->bottom - top_window->top == 12 &&
           top_window->right - top_window->left == 60;
}

TEST_P(WithMouse, ConfinedMouseWhichButtonAndDraggedWindowThenTheScreenAsBefore) {
    power(GetParam().adapter);
    const int rows = GetParam().rows;
    Driver& d = driver();
    Screen menu, after;
    open_demos(&menu);
    uint16_t shape_before = 0;
    // Read in a step, since the word has its value only once the program is running.
    d.check([&] { shape_before = cursor_shape_word(); });
    d.type('a');

    // The confined mouse keeps drawing and never waits: it is driven from
    // its own calls of the mouse driver's position service.
    int reads = 0;
    // Service 3 returns the mouse's position and buttons. Reads made while another window is on
    // top are not counted, so the numbers below refer to the confined mouse alone. An action at
    // one read is checked two reads later, which gives the window time to redraw.
    Tap<0x33> tap([&](const pc::Regs& r) {
        if (r.ax != 3 || !confined_window_up()) return;
        switch (++reads) {
            case 1:
                EXPECT_EQ(host::screen_rows(), rows);
                EXPECT_EQ(row_text(6, 31, 19), " A Confined Mouse! ");
                EXPECT_EQ(row_text(4, 23, 34), "Mouse  Position: Row = 12 Col = 40");
                EXPECT_EQ(row_text(19, 20, 39), "Move the Mouse cursor  around and click");
                EXPECT_TRUE(host::cursor_visible());
                // Cells count from 0 here, while the window prints rows and columns from 1.
                pc::mouse_move_cell(0, 0);  // far outside: the driver keeps it inside
                break;
            case 3:
                // The limits are the window's inside: rows 7 to 17 and columns 11 to 69, which is
                // 11 by 59 within a frame of 13 by 61.
                EXPECT_EQ(row_text(4, 23, 34), "Mouse  Position: Row =  7 Col = 11");
                pc::mouse_move_cell(9, 29);
                pc::mouse_button(0, true);
                break;
            case 4:
                // Released one read after the press, so the program sees a single click at row 10,
                // column 30.
                pc::mouse_button(0, false);
                break;
            case 6: {
                EXPECT_EQ(row_text(5, 23, 34), "Cursor Position: Row = 10 Col = 30");
                EXPECT_EQ(attr_at(5, 23), attr(4, 0));
                int row = 0, col = 0;
                host::cursor_position(row, col);
                EXPECT_EQ(row, 10);
                EXPECT_EQ(col, 30);
                pc::mouse_move_cell(rows - 1, 79);
                break;
            }
            case 8:
                EXPECT_EQ(row_text(4, 23, 34), "Mouse  Position: Row = 17 Col = 69");
                // Moving without a button changes the mouse's position but leaves the text cursor
                // where the click put it.
                EXPECT_EQ(row_text(5, 23, 34), "Cursor Position: Row = 10 Col = 30");
                pc::mouse_button(1, true);  // ends it
                break;
            default:
                break;
        }
    });
    d.when("Which Mouse Button?", [&] {
        // The button that ended the confined mouse is still down and is let go before this test's
        // own clicks.
        pc::mouse_button(1, false);
        // Shows that the last numbered case was reached; otherwise the expectations in the tap
        // could be skipped unnoticed. More reads are allowed, as the loop may poll again before it
        // ends.
        EXPECT_GE(reads, 8);
        EXPECT_EQ(host::screen_rows(), rows);
        EXPECT_FALSE(host::cursor_visible());
        EXPECT_EQ(row_text(11, 23, 35), "Move the Mouse Cursor Around Freely");
    });
    struct Press {
        int button;  // 0 left, 1 right, 2 both
        const char* message;
        int fg;
    };
    // Each message is 29 characters wide, blanks included, so it covers the one before it
    // completely.
    for (Press p : {Press{0, " You Pressed the Left Button ", 15},
                    Press{1, "You Pressed the Right Button ", 4},
                    Press{2, "  You Pressed Both Buttons   ", 2}}) {
        if (p.button == 2)
            d.both_buttons();
        else
            d.click(3, 3, p.button);
        // Captured by value: the step runs long after the loop's variable is gone.
        d.check([p] {
            EXPECT_EQ(row_text(16, 26, 29), p.message);
            EXPECT_EQ(attr_at(16, 26), attr(p.fg, 0));
        });
    }
    d.type('x');  // any keyboard key ends it
    d.when("Moving Windows", [rows] {
        EXPECT_EQ(host::screen_rows(), rows);
        EXPECT_EQ(row_text(7, 44, 16), " Moving Windows ");
        EXPECT_EQ(row_text(2, 21, 39), "Move the  Mouse  Cursor  freely.  Press");
    });
    d.type('m');  // keys do nothing here
    // The window's top left corner goes to the clicked cell.
    d.click(10, 10);
    d.check([] {
        EXPECT_EQ(top_window->top, 10);
        EXPECT_EQ(top_window->left, 10);
        EXPECT_EQ(row_text(15, 28, 6), "Move 1");
        EXPECT_EQ(attr_at(15, 28), attr(4, 7));
    });
    d.click(rows - 1, 79);  // near the bottom right: against the edges
    // The window does not fit below and to the right of this click, so it is moved back until it
    // touches the edges. On the VGA a click on row 49 puts the bottom at 50.
    d.check([rows] {
        EXPECT_EQ(top_window->bottom, rows);
        EXPECT_EQ(top_window->right, 80);
        EXPECT_TRUE(screen_shows("Move 2"));
    });
    d.click(5, 5, 1);
    d.snapshot(after);
    d.check([&] {
        EXPECT_EQ(host::screen_rows(), 25);
        // The smaller font needs another cursor shape, so going back to 25 rows has to restore
        // this as well.
        EXPECT_EQ(cursor_shape_word(), shape_before);
        EXPECT_TRUE(same_screen(menu, after));
    });
    quit();
}

INSTANTIATE_TEST_SUITE_P(Demo, WithMouse,
                         ::testing::Values(Adapter{"vga", pc::Adapter::VGA, 50},
                                           Adapter{"ega", pc::Adapter::EGA, 43},
                                           Adapter{"cga", pc::Adapter::CGA, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseDemos, BackdropThatCannotOpenPutsTheFontBackAndRunsNothing) {
    power();
    Driver& d = driver();
    Screen menu, after;
    open_demos(&menu);
    // The first request after the hotkey is the backdrop's, and by then the font has already been
    // changed, so the program has to undo that although no demonstration ran.
    d.then([] {
        w_alloc_fail_at(1);
        pc::key_press(host::keystroke_of('a'));
    });
    d.snapshot(after);
    d.check([&] {
        EXPECT_EQ(host::screen_rows(), 25);
        EXPECT_FALSE(screen_shows("Confined"));
        EXPECT_TRUE(same_screen(menu, after));
    });
    quit();
}

TEST_F(MouseDemos, ResultsTellWhatRan) {
    power(pc::Adapter::VGA, false);
    Driver& d = driver();
    // Queued before the direct call below, which returns only once the message has ended. The bar
    // is not involved, so there is no introduction to skip and no quit().
    d.when_type("Shame on you!", ' ');
    // 1 is the result when no mouse driver is installed.
    EXPECT_EQ(demo::mouse_demos(), 1);
    EXPECT_EQ(w_alloc_live(), 0u);
}

}  // namespace
}  // namespace vyx::testing::demo_tests
