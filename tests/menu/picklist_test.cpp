// Pick list sessions: paging and scrolling checked on the screen after every
// key, the result keys, clicks and the arrows, reopening.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

// Runs picklist on lists of several lengths in a window with three inside rows and checks the
// result, the pick and bar_row fields, and the screen. The expected state is given by two numbers
// counted from 0: the pick shown on the first inside row and the row the bar is on; their sum is
// the current pick. The walk checks the screen from an idle callback during the run, while the
// other tests queue their input first and look once picklist has returned. A record must be opened
// before it is run.
const char* const subjects[] = {"Methodology", "Word Processors", "Spreadsheets",
                                "Databases",   "Graphics",        "Networks",
                                "Languages",   "Utilities",       nullptr};
// Must equal the number of subjects before the null pointer, since expect_shown uses it to tell
// which rows are blank.
constexpr int COUNT = 8;

// Three rows inside the frame.
constexpr int TOP = 15, LEFT = 20, BOTTOM = 19, RIGHT = 45, ROWS = 3;
constexpr int FG = 14, BG = 1, BAR_FG = 1, BAR_BG = 7;

PickList subject_list() {
    PickList m{};
    m.top = TOP, m.left = LEFT, m.bottom = BOTTOM, m.right = RIGHT;
    m.fg = FG, m.bg = BG;
    m.frame_style = 0, m.frame_fg = 15, m.frame_bg = 1;
    m.title = "Subjects", m.title_edge = 0, m.title_align = 1, m.title_fg = 15, m.title_bg = 1;
    m.bar_fg = BAR_FG, m.bar_bg = BAR_BG;
    m.picks = subjects;
    return m;
}

// The window shows the picks from `first` on (blank rows past the end) and
// the bar on inside row `bar_row` only.
void expect_shown(int first, int bar_row) {
    const int inside = RIGHT - LEFT - 1;
    for (int r = 0; r < ROWS; ++r) {
        SCOPED_TRACE("inside row " + std::to_string(r));
        std::string expected(inside, ' ');
        // With first at 6, rows 0 and 1 hold picks 6 and 7, and row 2 would be 8, the null entry,
        // so it stays blank and strlen is not called on it.
        if (first + r < COUNT)
            expected.replace(1, std::strlen(subjects[first + r]), subjects[first + r]);
        EXPECT_EQ(row_text(TOP + 1 + r, LEFT + 1, inside), expected);
        EXPECT_EQ(attr_mask(TOP + 1 + r, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
                  std::string(inside, r == bar_row ? '#' : '.'));
    }
    // The arrows replace the border beside the first inside row, up on the left and down on the
    // right. The click tests aim at these two cells.
    EXPECT_EQ(char_at(TOP + 1, LEFT), 0x18);
    EXPECT_EQ(char_at(TOP + 1, RIGHT), 0x19);
}

TEST(Picklist, WalkCheckedAfterEveryKey) {
    struct Move {
        uint16_t key;
        const char* name;
        int first, bar_row;  // what the window shows afterwards
    };
    // A page is three picks. From 0, PgDn goes to 3 and then 6; 9 would be past the last pick, so
    // the next press moves one step to 7 and leaves the window where it is. Going down, the bar
    // reaches row 2 first, and after that the window scrolls: first becomes 1, the bar stays on 2,
    // and the current pick is 3.
    const Move walk[] = {
        {K_PGDN, "PgDn shows 3-5", 3, 0},
        {K_PGDN, "PgDn shows 6-7 and a blank row", 6, 0},
        {K_PGDN, "PgDn is a single step to 7", 6, 1},
        {K_PGDN, "PgDn on the last pick does nothing", 6, 1},
        {K_PGUP, "PgUp shows 3-5", 3, 0},
        {K_PGUP, "PgUp shows 0-2", 0, 0},
        {K_PGUP, "PgUp at the top does nothing", 0, 0},
        {K_DOWN, "Down moves the bar", 0, 1},
        {K_DOWN, "Down reaches the last row", 0, 2},
        {K_DOWN, "Down scrolls pick 3 in", 1, 2},
        {K_UP, "Up moves the bar", 1, 1},
        {K_UP, "Up reaches the first row", 1, 0},
        {K_UP, "Up scrolls pick 0 in", 0, 0},
        {K_UP, "Up on pick 0 does nothing", 0, 0},
    };
    MenuSession s(false);  // the pointer's own mark is checked elsewhere
    PickList m = subject_list();
    ASSERT_NE(picklist_open(&m), nullptr);
    size_t done = 0;  // keys delivered so far
    s->on_idle([&](host::Headless& h) {
        // At each idle point the list waits for its next key: the screen
        // shows the result of the last one.
        int first = 0, bar_row = 0;
        // Before the first key the zeros stand, so the first callback checks the screen as
        // picklist_open left it.
        if (done > 0) {
            SCOPED_TRACE(walk[done - 1].name);
            first = walk[done - 1].first, bar_row = walk[done - 1].bar_row;
        }
        expect_shown(first, bar_row);
        EXPECT_EQ(m.pick, first + bar_row);
        EXPECT_EQ(m.bar_row, bar_row);
        // One key is sent per callback, and Enter follows the last move to end the run. The result
        // is 0 because the walk finishes on pick 0.
        h.key(done < std::size(walk) ? walk[done].key : K_ENTER);
        ++done;
    });
    EXPECT_EQ(picklist(&m), 0);
    // The screen checks sit in the callback, so this count shows that they ran: once for the
    // opened list and once after each move.
    EXPECT_EQ(done, std::size(walk) + 1);
}

TEST(Picklist, ResultKeysClicksAndArrows) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int result, first, bar_row;
    };
    // Cases whose input must be ignored end with Enter, so the result shows that the pick did not
    // change. After two PgDn the third row would be pick 6 + 2 = 8, which does not exist, so a
    // click there must leave 6 current. Three clicks on the down arrow move the bar to rows 1 and
    // 2 and then scroll, giving first 1, bar row 2 and pick 3.
    const std::vector<Case> cases = {
        {"Enter returns the current pick", {key(K_ENTER)}, 0, 0, 0},
        {"Down then Enter", {key(K_DOWN), key(K_ENTER)}, 1, 0, 1},
        {"Esc returns -1 and keeps the place", {key(K_DOWN), key(K_ESC)}, -1, 0, 1},
        {"the right button returns -1", {right_click()}, -1, 0, 0},
        {"both buttons choose", {key(K_PGDN), key(K_DOWN), both_buttons()}, 4, 3, 1},
        {"other keys are ignored",
         {ch('w'), key(K_HOME), key(K_END), key(K_TAB), key(K_ENTER)},
         0,
         0,
         0},
        {"a click on the second row chooses pick 1", {click(TOP + 2, LEFT + 10)}, 1, 0, 1},
        {"a click on the bar chooses it", {key(K_DOWN), click(TOP + 2, RIGHT - 1)}, 1, 0, 1},
        {"a click on the first row after scrolling",
         {key(K_PGDN), key(K_DOWN), click(TOP + 1, LEFT + 1)},
         3,
         3,
         0},
        {"a click on a row past the end does nothing",
         {key(K_PGDN), key(K_PGDN), click(TOP + 3, LEFT + 5), key(K_ENTER)},
         6,
         6,
         0},
        {"frame, title and outside do nothing",
         {click(TOP, LEFT + 10), click(TOP, RIGHT - 4), click(BOTTOM, LEFT + 10),
          click(TOP + 2, LEFT), click(TOP + 2, RIGHT), click(5, 5), key(K_ENTER)},
         0,
         0,
         0},
        {"the down arrow steps without choosing",
         {click(TOP + 1, RIGHT), click(TOP + 1, RIGHT), click(TOP + 1, RIGHT), key(K_ENTER)},
         3,
         1,
         2},
        {"the up arrow steps without choosing",
         {key(K_PGDN), click(TOP + 1, LEFT), click(TOP + 1, LEFT), key(K_ENTER)},
         1,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSession s;
        PickList m = subject_list();
        ASSERT_NE(picklist_open(&m), nullptr);
        feed(s.host(), c.steps);
        EXPECT_EQ(picklist(&m), c.result);
        // Checked apart from the result, since Esc and the right button return -1 while the record
        // keeps its place.
        EXPECT_EQ(m.pick, c.first + c.bar_row);
        EXPECT_EQ(m.bar_row, c.bar_row);
        hide_pointer();
        expect_shown(c.first, c.bar_row);
    }
}

TEST(Picklist, OpenAndReopenStartAtTheCurrentPick) {
    MenuSession s;
    PickList m = subject_list();
    m.pick = 5;
    m.bar_row = 2;  // open puts the bar on the first row whatever it held
    ASSERT_NE(picklist_open(&m), nullptr);
    hide_pointer();
    expect_shown(5, 0);
    // The title on the right of the top border, the arrows beside the first
    // row, the picks from the current one.
    EXPECT_EQ("\n" + area_text(TOP, LEFT, BOTTOM, RIGHT), R"(
╔═══════════════Subjects═╗
↑ Networks               ↓
║ Languages              ║
║ Utilities              ║
╚════════════════════════╝
)");
    EXPECT_EQ(box_style, 0);
    EXPECT_EQ(wtitle_fg, 15);
    // PgUp goes from pick 5 to 2 and Down to 3, so the list is left with first at 2 and the bar on
    // row 1.
    feed(s.host(), {key(K_PGUP), key(K_DOWN), key(K_ESC)});
    EXPECT_EQ(picklist(&m), -1);
    EXPECT_EQ(m.pick, 3);
    m.win = wclose(m.win);
    ASSERT_NE(picklist_open(&m), nullptr);
    hide_pointer();
    // Pick 3 is kept but not its row: it was on the second row when the list was left and is now
    // on the first.
    expect_shown(3, 0);
    EXPECT_EQ(m.bar_row, 0);
}

TEST(Picklist, ListShorterThanTheWindow) {
    MenuSession s;
    const char* const two[] = {"One", "Two", nullptr};
    PickList m = subject_list();
    m.picks = two;
    ASSERT_NE(picklist_open(&m), nullptr);
    // More downward keys than there are picks: the run must stop at pick 1 and not step onto the
    // null entry.
    feed(s.host(), {key(K_PGDN), key(K_PGDN), key(K_DOWN), key(K_ENTER)});
    EXPECT_EQ(picklist(&m), 1);
    hide_pointer();
    EXPECT_EQ(row_text(TOP + 3, LEFT + 1, 6), "      ");
    // The bar on the second row shows that the window did not scroll, although its third row is
    // empty.
    EXPECT_EQ(attr_mask(TOP + 2, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
              std::string(RIGHT - LEFT - 1, '#'));
}

TEST(Picklist, PageDownWithOnePickBelowTheWindow) {
    MenuSession s;
    const char* const four[] = {"One", "Two", "Three", "Four", nullptr};
    PickList m = subject_list();
    m.picks = four;
    ASSERT_NE(picklist_open(&m), nullptr);
    // Pick 0 + 3 exists, so PgDn makes a full page step and shows "Four" alone. The two rows below
    // it must be cleared of the old picks.
    feed(s.host(), {key(K_PGDN), key(K_ENTER)});
    EXPECT_EQ(picklist(&m), 3);
    hide_pointer();
    EXPECT_EQ(row_text(TOP + 1, LEFT + 2, 5), "Four ");
    EXPECT_EQ(row_text(TOP + 2, LEFT + 2, 5), "     ");
    EXPECT_EQ(m.bar_row, 0);
    // A second run on the window still open, starting from pick 3; PgUp has to bring back the full
    // first page.
    feed(s.host(), {key(K_PGUP), key(K_ENTER)});
    EXPECT_EQ(picklist(&m), 0);
    hide_pointer();
    EXPECT_EQ(row_text(TOP + 3, LEFT + 2, 5), "Three");
}

// A list with no picks has nothing to choose: Enter and clicks on the rows,
// the bar's row too, are ignored, and only Esc or the right button leave.
TEST(Picklist, EmptyListChoosesNothing) {
    MenuSession s;
    const char* const none[] = {nullptr};
    PickList m = subject_list();
    m.picks = none;
    ASSERT_NE(picklist_open(&m), nullptr);
    // Called directly on the row where the bar stands, as a row number alone would make this look
    // like pick 0.
    EXPECT_EQ(picklist_click(TOP + 1, LEFT + 5, &m), -1);
    feed(s.host(), {key(K_ENTER), click(TOP + 1, LEFT + 5), click(TOP + 2, LEFT + 5), key(K_DOWN),
                    key(K_PGDN), click(TOP + 1, RIGHT), key(K_ENTER), key(K_ESC)});
    EXPECT_EQ(picklist(&m), -1);
    // The result -1 alone would not tell which input ended the run. A finished script shows that
    // everything before Esc was taken without leaving the list.
    EXPECT_TRUE(s->script_done());
    EXPECT_EQ(m.pick, 0);
    EXPECT_EQ(m.bar_row, 0);
}

}  // namespace
}  // namespace vyx::testing::menus
