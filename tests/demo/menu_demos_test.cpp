// The four menu demonstrations of the bar's second page: what each shows
// for a choice, how it ends, that its record remembers the last item for
// the next run, and what happens when its windows cannot be opened.
#include <gtest/gtest.h>

#include "tests/demo/demo_fixture.h"

namespace vyx::testing::demo_tests {
namespace {

// Driver calls only queue steps, and nothing happens until quit() runs the program. The lambdas
// and snapshots are therefore carried out during that run, and whatever they capture by reference
// must live until quit() returns.
class MenuDemos : public DemoTest {
  protected:
    // The bar's second page, then the demonstration's hotkey.
    void start(char hotkey) {
        skip_introduction(driver());
        driver().key(K_DOWN).type(hotkey);
    }
    // The bar's second page with the demonstration's item highlighted, as
    // its hotkey leaves it.
    void highlight(char hotkey) {
        // Typing the hotkey moves the bar's highlight as well as starting the demonstration. A
        // screen taken before it matches one taken afterwards only if the highlight is already on
        // that item, so the item is reached with arrow keys and the hotkey is left to the caller.
        skip_introduction(driver());
        driver().key(K_DOWN);
        // The items stand in the order l, p, k, t, so 'k' gives 2 and two presses of Right. Any
        // other letter counts as 't'.
        const int item = hotkey == 'l' ? 0 : hotkey == 'p' ? 1 : hotkey == 'k' ? 2 : 3;
        for (int i = 0; i < item; ++i) driver().key(K_RIGHT);
    }
    // Has to be the last call of a test: steps queued after it would come too late for the run.
    // The blank answers the closing page, which would otherwise wait for a key.
    void quit() {
        driver().type('q');
        driver().when_type("Thank you for watching", ' ');
        EXPECT_EQ(run_program(), 0);
        // Counted after the program has ended, so a window left open on any path the test took
        // shows up here.
        EXPECT_EQ(w_alloc_live(), 0u);
    }
};

TEST_F(MenuDemos, PickListShowsEachChoiceOnRow22AndStartsAgainAtTheLastPick) {
    power();
    Driver& d = driver();
    start('k');
    d.when("Pick List Menu Instructions", [] {
        EXPECT_EQ(row_text(2, 12, 29), " Pick List Menu Instructions ");
        EXPECT_EQ(row_text(4, 14, 52), demo::pick_help[0]);
        EXPECT_EQ(row_text(4, 51, 2), "\x18\x19");
        EXPECT_EQ(attr_at(4, 14), attr(4, 7));
        EXPECT_EQ(row_text(16, 32, 11), "Methodology");
        EXPECT_EQ(attr_at(16, 31), attr(15, 1));
    });
    // Three Downs from pick 0 reach pick 3. The list shows three rows, 16 to 18, so it scrolls by
    // one and row 16 then holds pick 1.
    d.key(K_DOWN).key(K_DOWN).key(K_DOWN).key(K_ENTER);
    d.check([] {
        EXPECT_EQ(row_text(22, 33, 15), "Pascal Compiler");
        EXPECT_EQ(attr_at(22, 33), attr(4, 7));
        // The message's colours cover its own cells, not the whole of row 22.
        EXPECT_EQ(attr_at(22, 1), attr(0, 0));
        EXPECT_EQ(row_text(18, 32, 15), "Pascal Compiler");  // scrolled to the third row
    });
    d.click(16, 40);  // the first row shows pick 1 now
    d.check([] { EXPECT_EQ(row_text(22, 33, 15), "Word Processors"); });
    d.key(K_ESC);
    // The old instructions must be gone before the second start, or the wait for the same title
    // below could be met by the first run's screen.
    d.check([] { EXPECT_FALSE(screen_shows("Pick List Menu")); });
    d.type('k');
    d.when("Pick List Menu Instructions", [] {
        // The pick left highlighted heads the list, on its top row.
        EXPECT_EQ(row_text(16, 32, 15), "Word Processors");
        EXPECT_EQ(attr_at(16, 31), attr(15, 1));
        EXPECT_EQ(row_text(17, 32, 10), "C Compiler");
    });
    d.click(12, 40, 1);  // the right button ends it
    quit();
}

TEST_F(MenuDemos, LmenuAnswersEachChoiceAndRemembersTheItem) {
    power();
    Driver& d = driver();
    start('l');
    d.when("Add an Entry to Database", [] {
        EXPECT_EQ(row_text(20, 30, 13), "Your Choice: ");
        EXPECT_EQ(attr_at(20, 30), attr(15, 4));
        EXPECT_EQ(row_text(13, 12, 20), " Lmenu Instructions ");  // bottom border, left
        EXPECT_EQ(row_text(4, 12, 56), demo::lmenu_help[0]);
    });
    d.type('d');
    d.check([] {
        // Answers are compared with their trailing blanks, 15 columns in all. "call Send()" is two
        // characters shorter than "call Delete()", and without the padding the end of the longer
        // answer would stay on the screen.
        EXPECT_EQ(row_text(20, 44, 15), "call Delete()  ");
        EXPECT_EQ(attr_at(20, 44), attr(15, 0));
        EXPECT_TRUE(screen_shows("Delete a Database Entry"));
    });
    d.key(K_DOWN).key(K_RIGHT).key(K_ENTER);  // Send on the second page
    d.check([] { EXPECT_EQ(row_text(20, 44, 15), "call Send()    "); });
    d.key(K_ESC);
    d.check([] { EXPECT_FALSE(screen_shows("Your Choice")); });
    d.type('l');
    d.when("Send Electronic Mail", [] {
        // Pages count from 0, so this is the second page, kept in the record while the menu was
        // closed.
        EXPECT_EQ(demo::demo_lmenu.page, 1);
        EXPECT_EQ(attr_at(23, 19), attr(15, 1));  // Send still highlighted
    });
    d.type('E');
    quit();
}

// Every way out of a menu demonstration, each from a fresh start.
struct Exit {
    const char* name;
    char hotkey;        // the demonstration
    const char* shows;  // once it is up
    // Called while the test is being set up, so it queues the input that ends the demonstration;
    // it does not act at once.
    std::function<void(Driver&)> leave;
};

// GoogleTest finds this by the argument's type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const Exit& e, std::ostream* os) { *os << e.name; }

class MenuDemoExit : public MenuDemos, public ::testing::WithParamInterface<Exit> {};

TEST_P(MenuDemoExit, EndsTheDemonstrationWithTheScreenGivenBack) {
    power();
    Driver& d = driver();
    // Filled in during the run and compared in a later step.
    Screen before, after;
    highlight(GetParam().hotkey);
    d.snapshot(before);
    d.type(GetParam().hotkey);
    d.when(GetParam().shows, [] {});
    GetParam().leave(d);
    d.snapshot(after);
    d.check([&] {
        EXPECT_TRUE(same_screen(before, after));
        // A window left open but looking like what lies under it would pass the screen comparison;
        // the top window tells it apart.
        EXPECT_EQ(top_window, demo::main_bar.win);
    });
    quit();
}

// The popup's last item is reached by Up from the first, which wraps round. Tmenu has no Esc case
// because Esc does not end it, as its own test below shows.
INSTANTIATE_TEST_SUITE_P(
    Demo, MenuDemoExit,
    ::testing::Values(
        Exit{"picklist_esc", 'k', "Methodology", [](Driver& d) { d.key(K_ESC); }},
        Exit{"lmenu_esc", 'l', "Add an Entry", [](Driver& d) { d.key(K_ESC); }},
        Exit{"lmenu_right_button", 'l', "Add an Entry", [](Driver& d) { d.click(10, 40, 1); }},
        Exit{"lmenu_e", 'l', "Add an Entry", [](Driver& d) { d.type('e'); }},
        Exit{"lmenu_exit_item", 'l', "Add an Entry",
             [](Driver& d) { d.key(K_PGDN).key(K_RIGHT).key(K_RIGHT).key(K_ENTER); }},
        Exit{"popup_e", 'p', "Methodology", [](Driver& d) { d.type('e'); }},
        Exit{"popup_E", 'p', "Methodology", [](Driver& d) { d.type('E'); }},
        Exit{"popup_last_item", 'p', "Methodology", [](Driver& d) { d.key(K_UP).key(K_ENTER); }},
        Exit{"popup_esc", 'p', "Methodology", [](Driver& d) { d.key(K_ESC); }},
        Exit{"popup_right_button", 'p', "Methodology", [](Driver& d) { d.click(5, 5, 1); }},
        Exit{"tmenu_e", 't', "Tmenu Type", [](Driver& d) { d.type('e'); }},
        Exit{"tmenu_click_on_exit", 't', "Tmenu Type", [](Driver& d) { d.click(17, 35); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuDemos, PopupNamesTheChosenDigitAndIgnoresTheSideArrows) {
    power();
    Driver& d = driver();
    start('p');
    d.when("Popup Menu Instructions", [] {
        EXPECT_EQ(row_text(4, 15, 51), demo::popup_help[0]);
        EXPECT_EQ(attr_at(14, 21), attr(15, 1));  // item 0 highlighted
    });
    // The digits count from 1 and the record from 0, so '3' leaves item 2.
    d.type('3');
    d.check([] {
        // The message is centred, so its column depends on its length: 40 - 28 / 2 = 26 here, and
        // 40 - 30 / 2 = 25 for the longer one below.
        EXPECT_EQ(row_text(22, 26, 28), "KLO Mainframe Communications");
        EXPECT_EQ(attr_at(22, 26), attr(4, 7));
        EXPECT_EQ(demo::demo_popup.item, 2);
    });
    // Sent while item 2 is highlighted: from item 0, a Home that worked would look the same as one
    // ignored.
    d.key(K_LEFT).key(K_RIGHT).key(K_HOME);
    d.check([] {
        EXPECT_TRUE(screen_shows("Popup Menu Instructions"));
        EXPECT_EQ(demo::demo_popup.item, 2);
    });
    // Clicks count rows from 1, as row_text does. Item 0 is on row 14, so the fifth is on 14 + 4 =
    // 18.
    d.click(18, 30);  // the fifth item's row
    d.check([] { EXPECT_EQ(row_text(22, 25, 30), "Pascal Programming Environment"); });
    d.key(K_ESC);
    quit();
}

TEST_F(MenuDemos, TmenuIgnoresEscAndAnswersDeleteOnItsSecondPage) {
    power();
    Driver& d = driver();
    start('t');
    d.when("Tmenu Type", [] {
        EXPECT_EQ(row_text(11, 46, 23), " Top menu instructions ");  // bottom border, right
        EXPECT_EQ(row_text(3, 12, 57), demo::tmenu_help[0]);
        EXPECT_EQ(row_text(8, 11, 59), demo::tmenu_help[5]) << "the 59-character line";
    });
    d.type('d');
    d.check([] {
        EXPECT_EQ(row_text(14, 33, 14), "call Delete() ");
        EXPECT_EQ(demo::demo_tmenu.page, 1);
    });
    // Esc takes the menu back to the first item of its first page, but the demonstration goes on.
    d.key(K_ESC);
    d.check([] {
        EXPECT_TRUE(screen_shows("Tmenu Type"));
        EXPECT_EQ(demo::demo_tmenu.page, 0);
        EXPECT_EQ(demo::demo_tmenu.item, 0);
        EXPECT_EQ(row_text(14, 33, 14), "call Delete() ");  // Esc chose nothing
    });
    d.key(K_ESC).type('c');
    d.check([] { EXPECT_EQ(row_text(14, 33, 15), "call Change()  "); });
    d.type('E');
    quit();
}

// A demonstration whose menu window cannot be opened closes its other
// windows and returns; one whose backdrop cannot be opened draws nothing.
struct Failure {
    const char* name;
    char hotkey;
    // Counted from the call of w_alloc_fail_at, so what the bar allocated earlier does not matter.
    uint64_t failing_request;  // backdrop 1-2, instruction window 3-4, menu 5
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class MenuDemoFailure : public MenuDemos, public ::testing::WithParamInterface<Failure> {};

TEST_P(MenuDemoFailure, GivesTheScreenBackAndTheBarRunsOn) {
    power();
    Driver& d = driver();
    Screen before, after;
    highlight(GetParam().hotkey);
    d.snapshot(before);
    // Arming the failure and pressing the key happen in one step of the run. Armed during set-up,
    // the failure would hit an earlier window of the program instead of the demonstration's.
    d.then([] {
        w_alloc_fail_at(GetParam().failing_request);
        pc::key_press(host::keystroke_of(GetParam().hotkey));
    });
    d.snapshot(after);
    d.check([&] {
        EXPECT_TRUE(same_screen(before, after));
        EXPECT_EQ(top_window, demo::main_bar.win);
    });
    quit();
}

// Failing at 1 and at 2 covers both requests of a backdrop. Lmenu has no backdrop case here
// because it carries on without one, which the next test follows.
INSTANTIATE_TEST_SUITE_P(
    Demo, MenuDemoFailure,
    ::testing::Values(Failure{"picklist_menu", 'k', 5}, Failure{"picklist_backdrop", 'k', 1},
                      Failure{"lmenu_menu", 'l', 5}, Failure{"popup_menu", 'p', 5},
                      Failure{"popup_backdrop", 'p', 1}, Failure{"tmenu_menu", 't', 5},
                      Failure{"tmenu_backdrop", 't', 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuDemos, LmenuWithoutBackdropLeavesItsPromptOnTheScreen) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    d.key(K_DOWN);
    d.then([] {
        w_alloc_fail_at(1);
        pc::key_press(host::keystroke_of('l'));
    });
    d.when("Add an Entry", [] {}).type('a');
    d.check([] { EXPECT_EQ(row_text(20, 44, 15), "call Add()     "); });
    d.key(K_ESC);
    d.check([] {
        EXPECT_FALSE(screen_shows("Add an Entry"));
        // The menu's own window puts back what it covered, but the prompt was written outside it
        // and no backdrop is there to restore that part.
        EXPECT_EQ(row_text(20, 30, 13), "Your Choice: ");
        EXPECT_EQ(row_text(20, 44, 15), std::string(15, ' '));  // leaving blanked the answer
    });
    quit();
}

}  // namespace
}  // namespace vyx::testing::demo_tests
