// tmenu sessions: the key table, paging, hotkeys, the mouse, reopening.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

// Three pages. 'c' is stored in lower case; 'A' appears on pages 0 and 1,
// 'H' twice on page 2; '@' is the upper-case form of no letter.
const TmenuItem page0[] = {
    {'A', 2, "Add"}, {'c', 10, "Change"}, {'E', 20, "Exit"}, {0, 0, nullptr}};
// `col` counts from the frame's left column: with the frame at column 1, "Find" at 2 starts in
// screen column 3. A hotkey of 0 ends the page.
const TmenuItem page1[] = {{'F', 2, "Find"}, {'G', 10, "Go"}, {'A', 20, "Again"}, {0, 0, nullptr}};
// '`' and '@' are 20h apart, just like a lower-case letter and its capital, so folding case by
// subtracting 20h without checking for a letter would make them match.
const TmenuItem page2[] = {{'H', 2, "Help"}, {'H', 10, "Hint"}, {'@', 20, "At"}, {0, 0, nullptr}};
const void* const three_pages[] = {page0, page1, page2, nullptr};
const void* const one_page[] = {page0, nullptr};
// The same pages with their item type, so that expect_shown() can look one up by number. The order
// must follow three_pages; one_page works too, as its only page is also number 0.
const TmenuItem* const page_table[] = {page0, page1, page2};

// The frame takes rows 1 and 3, which leaves a single row of 58 cells, columns 2 to 59, for the
// labels.
constexpr int LEFT = 1, RIGHT = 60, ITEM_ROW = 2;
// The bar and the frame share a background and differ in the foreground, so the highlight is told
// apart by the full attribute.
constexpr int FG = 0, BG = 7, BAR_FG = 15, BAR_BG = 1, FRAME_FG = 14, FRAME_BG = 1;

// `page` and `item` start at zero, so a menu opens on the first item of the first page unless a
// test has run it before.
BarMenu bar(const void* const* pages) {
    BarMenu m{};
    m.top = 1, m.left = LEFT, m.bottom = 3, m.right = RIGHT;
    m.fg = FG, m.bg = BG;
    m.frame_style = 1, m.frame_fg = FRAME_FG, m.frame_bg = FRAME_BG;
    m.title = "Main", m.title_edge = 0, m.title_align = 2, m.title_fg = 15, m.title_bg = 4;
    m.bar_fg = BAR_FG, m.bar_bg = BAR_BG;
    m.pages = pages;
    return m;
}

// The item row shows exactly the labels of `page`, with the highlight over
// item `item` and nowhere else.
void expect_shown(int page, int item) {
    hide_pointer();
    // Built from blanks, so leftovers of a page shown earlier make the comparison fail.
    std::string row(RIGHT - LEFT - 1, ' ');
    const TmenuItem* items = page_table[page];
    for (int i = 0; items[i].hotkey; ++i)
        row.replace(items[i].col - 1, std::strlen(items[i].text), items[i].text);
    // Index 0 of `row` is screen column LEFT + 1, which is why a label goes in at col - 1.
    EXPECT_EQ(row_text(ITEM_ROW, LEFT + 1, RIGHT - LEFT - 1), row);
    const TmenuItem& it = items[item];
    // The run starts at LEFT + col and is as long as the label: "Change" at 10 must be highlighted
    // in columns 11 to 16, with the blanks around it left in the window's colours.
    EXPECT_EQ(attr_mask(ITEM_ROW, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
              run_mask(LEFT + 1, RIGHT - 1, LEFT + it.col, int(std::strlen(it.text))));
}

// `page` and `item` are the place the record must hold after the run, and the place the screen
// must show.
struct Case {
    const char* name;
    std::vector<Step> steps;
    int result, page, item;
};

// Each case gets a fresh session, opens the menu, queues all its steps and then makes one run, so
// a script must end with a step that returns from tmenu(). If an open fails, the assertion leaves
// this function and the remaining cases are skipped.
void run_cases(const void* const* pages, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSession s;
        BarMenu m = bar(pages);
        ASSERT_NE(tmenu_open(&m), nullptr);
        feed(s.host(), c.steps);
        EXPECT_EQ(tmenu(&m), c.result);
        EXPECT_EQ(m.page, c.page);
        EXPECT_EQ(m.item, c.item);
        // Checked apart from the record, because a hotkey may choose an item on a page that was
        // not on screen: the menu must have drawn that page too.
        expect_shown(c.page, c.item);
    }
}

TEST(Tmenu, OpenDrawsFrameArrowsTitleAndFirstPage) {
    MenuSession s;
    BarMenu m = bar(three_pages);
    m.top = 2, m.bottom = 4, m.left = 30, m.right = 90;  // shifted left onto the screen
    Window* w = tmenu_open(&m);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(m.win, w);
    hide_pointer();
    EXPECT_EQ(m.top, 2);
    // The right edge asked for, 90, lies ten columns past column 80, so both sides move by ten and
    // the width stays. The open writes the new place back to the record, and the checks below
    // therefore use m.left and m.right.
    EXPECT_EQ(m.left, 20);
    EXPECT_EQ(m.right, 80);
    EXPECT_EQ(m.bottom, 4);
    // The frame with the title centred on top, the page arrows on its sides.
    EXPECT_EQ("\n" + area_text(2, m.left, 4, m.right), R"(
┌───────────────────────────Main────────────────────────────┐
↑ Add     Change    Exit                                    ↓
└───────────────────────────────────────────────────────────┘
)");
    // The arrows replace the side frame cells of the item row and keep the frame's colours.
    EXPECT_EQ(attr_at(3, m.left), attr(FRAME_FG, FRAME_BG));
    EXPECT_EQ(attr_at(3, m.right), attr(FRAME_FG, FRAME_BG));
    // Four letters centred on column 50 start at column 48.
    EXPECT_EQ(attr_at(2, (m.left + m.right) / 2 - 2), attr(15, 4));
    // The first letter of "Add", which is highlighted, and then that of "Change", which is not.
    EXPECT_EQ(attr_at(3, m.left + 2), attr(BAR_FG, BAR_BG));
    EXPECT_EQ(attr_at(3, m.left + 10), attr(FG, BG));
    // The settings the open took from the record stay in force.
    EXPECT_EQ(box_style, 1);
    EXPECT_EQ(box_fg, FRAME_FG);
    EXPECT_EQ(box_bg, FRAME_BG);
    EXPECT_EQ(wtitle_fg, 15);
    EXPECT_EQ(wtitle_bg, 4);
}

// Enter at the end of each script turns the final place into a result. Tab and the side arrows
// wrap within the page, while a change of page puts the highlight on item 0: Tab, Down, Enter
// gives 'F' and not 'G'. Home, End and Esc leave the highlight alone when their page is already
// shown, so Tab, Esc, Enter still chooses 'c'.
TEST(Tmenu, KeyTableWithSeveralPages) {
    run_cases(
        three_pages,
        {
            {"Tab moves right", {key(K_TAB), key(K_ENTER)}, 'c', 0, 1},
            {"Tab after the last item wraps",
             {key(K_TAB), key(K_TAB), key(K_TAB), key(K_ENTER)},
             'A',
             0,
             0},
            {"Right moves right", {key(K_RIGHT), key(K_RIGHT), key(K_ENTER)}, 'E', 0, 2},
            {"Shift-Tab before item 0 wraps", {key(K_SHIFT_TAB), key(K_ENTER)}, 'E', 0, 2},
            {"Left moves left", {key(K_TAB), key(K_TAB), key(K_LEFT), key(K_ENTER)}, 'c', 0, 1},
            {"Down shows the next page", {key(K_TAB), key(K_DOWN), key(K_ENTER)}, 'F', 1, 0},
            {"PgDn past the last page wraps",
             {key(K_PGDN), key(K_PGDN), key(K_PGDN), key(K_ENTER)},
             'A',
             0,
             0},
            {"Up before page 0 wraps", {key(K_UP), key(K_ENTER)}, 'H', 2, 0},
            {"PgUp", {key(K_END), key(K_PGUP), key(K_ENTER)}, 'F', 1, 0},
            {"End shows the last page", {key(K_END), key(K_ENTER)}, 'H', 2, 0},
            {"End on the last page does nothing",
             {key(K_END), key(K_TAB), key(K_END), key(K_ENTER)},
             'H',
             2,
             1},
            {"Esc on another page goes home",
             {key(K_DOWN), key(K_TAB), key(K_ESC), key(K_ENTER)},
             'A',
             0,
             0},
            {"Esc on page 0 changes nothing", {key(K_TAB), key(K_ESC), key(K_ENTER)}, 'c', 0, 1},
            {"Home goes to page 0", {key(K_END), key(K_TAB), key(K_HOME), key(K_ENTER)}, 'A', 0, 0},
            {"Home on page 0 changes nothing",
             {key(K_TAB), key(K_TAB), key(K_HOME), key(K_ENTER)},
             'E',
             0,
             2},
            {"Keys that match nothing",
             {ch('x'), key(K_F1), key(K_ALT_A), key(K_ENTER)},
             'A',
             0,
             0},
        });
}

// Keys and mouse differ here. The paging keys leave the highlight on item 1, whereas a click on
// either arrow counts as a page change that wraps to the same page, and so returns the highlight
// to item 0.
TEST(Tmenu, OnePageIgnoresPagingKeys) {
    run_cases(one_page, {
                            {"Up, Down, PgUp, PgDn, End, Home keep the highlight",
                             {key(K_TAB), key(K_UP), key(K_DOWN), key(K_PGUP), key(K_PGDN),
                              key(K_END), key(K_HOME), key(K_ENTER)},
                             'c',
                             0,
                             1},
                            {"the up arrow redraws the page on item 0",
                             {key(K_TAB), click(ITEM_ROW, LEFT), key(K_ENTER)},
                             'A',
                             0,
                             0},
                            {"the down arrow too",
                             {key(K_TAB), key(K_TAB), click(ITEM_ROW, RIGHT), key(K_ENTER)},
                             'A',
                             0,
                             0},
                        });
}

// A match returns without Enter. The search runs from page 0, item 0, wherever the highlight is:
// after Down has shown page 1, 'a' still chooses "Add" on page 0 and not "Again" on the page in
// view. A character that matches nothing leaves the menu waiting, which is why the '`' case needs
// an Enter.
TEST(Tmenu, HotkeysChooseAtOnce) {
    run_cases(three_pages,
              {
                  {"'e' chooses 'E'", {ch('e')}, 'E', 0, 2},
                  {"'C' chooses the item stored as 'c'", {ch('C')}, 'c', 0, 1},
                  {"a hotkey on another page", {ch('g')}, 'G', 1, 1},
                  {"the earlier page wins a duplicate", {key(K_DOWN), ch('a')}, 'A', 0, 0},
                  {"the earlier item wins on one page",
                   {key(K_END), key(K_TAB), key(K_TAB), ch('h')},
                   'H',
                   2,
                   0},
                  {"only a to z fold: '`' is not '@'", {ch('`'), key(K_ENTER)}, 'A', 0, 0},
                  {"'@' itself matches", {ch('@')}, '@', 2, 2},
              });
}

// A label answers on exactly its own cells: "Exit" has col 20 and four letters, so LEFT + 20 to
// LEFT + 23 choose it and LEFT + 24 does nothing. A click on a label ends the run at once, while
// the arrows only change the page, so those cases need another step to finish.
TEST(Tmenu, MouseSelection) {
    run_cases(
        three_pages,
        {
            {"a click inside a label chooses it", {click(ITEM_ROW, LEFT + 13)}, 'c', 0, 1},
            {"first cell of a label", {click(ITEM_ROW, LEFT + 20)}, 'E', 0, 2},
            {"last cell of a label", {click(ITEM_ROW, LEFT + 23)}, 'E', 0, 2},
            {"gaps, frame rows and outside do nothing",
             {click(ITEM_ROW, LEFT + 24), click(ITEM_ROW, LEFT + 5), click(1, LEFT + 13),
              click(3, LEFT + 13), click(10, 30), click(ITEM_ROW, RIGHT + 5), key(K_ENTER)},
             'A',
             0,
             0},
            {"the up arrow pages back, wrapping", {click(ITEM_ROW, LEFT), key(K_ENTER)}, 'H', 2, 0},
            {"the down arrow pages on",
             {key(K_TAB), click(ITEM_ROW, RIGHT), key(K_ENTER)},
             'F',
             1,
             0},
            {"a label on the page shown after paging",
             {click(ITEM_ROW, RIGHT), click(ITEM_ROW, LEFT + 21)},
             'A',
             1,
             2},
            {"the right button goes home",
             {key(K_DOWN), key(K_TAB), right_click(), key(K_ENTER)},
             'A',
             0,
             0},
            {"both buttons choose the highlighted item", {key(K_TAB), both_buttons()}, 'c', 0, 1},
        });
}

TEST(Tmenu, KeepsItsPlaceBetweenRunsAndReopenings) {
    MenuSession s;
    BarMenu m = bar(three_pages);
    ASSERT_NE(tmenu_open(&m), nullptr);
    // Down shows page 1 on "Find" and Tab moves to "Go", so the record is left at page 1, item 1.
    feed(s.host(), {key(K_DOWN), key(K_TAB), key(K_ENTER)});
    EXPECT_EQ(tmenu(&m), 'G');
    feed(s.host(), {key(K_ENTER)});
    EXPECT_EQ(tmenu(&m), 'G');  // the next run starts where the last ended
    m.win = wclose(m.win);
    // This cell held the first letter of "Find"; a blank shows that the window has gone from the
    // screen and that the next open has to draw everything again.
    EXPECT_EQ(char_at(ITEM_ROW, LEFT + 2), ' ');
    ASSERT_NE(tmenu_open(&m), nullptr);
    expect_shown(1, 1);
    // One step on from the remembered place is "Again", whose 'A' is returned with page 1 still
    // showing.
    feed(s.host(), {key(K_TAB), key(K_ENTER)});
    EXPECT_EQ(tmenu(&m), 'A');
    expect_shown(1, 2);
}

TEST(Tmenu, RaisesItsWindowBeforeReading) {
    MenuSession s;
    BarMenu m = bar(three_pages);
    ASSERT_NE(tmenu_open(&m), nullptr);
    // A second window laid over part of the item row. If the menu did not come to the top, the
    // check below would read this window's cells instead of the labels.
    Window* over = wframe(1, 5, 6, 30, 7, 0);
    ASSERT_NE(over, nullptr);
    feed(s.host(), {key(K_ENTER)});
    EXPECT_EQ(tmenu(&m), 'A');
    EXPECT_EQ(top_window, m.win);
    expect_shown(0, 0);
    wclose(over);
}

TEST(Tmenu, LabelReachingTheFrameIsCutAndNotHighlighted) {
    MenuSession s;
    // "Wide label" has ten letters starting in column 51, so the last would fall on column 60, the
    // right frame.
    const TmenuItem long_page[] = {{'L', 2, "Left"}, {'W', 50, "Wide label"}, {0, 0, nullptr}};
    const void* const pages[] = {long_page, nullptr};
    BarMenu m = bar(pages);
    ASSERT_NE(tmenu_open(&m), nullptr);
    feed(s.host(), {key(K_TAB), key(K_ENTER)});
    // The item can be chosen by keyboard although it shows no highlight.
    EXPECT_EQ(tmenu(&m), 'W');
    hide_pointer();
    // Nine letters fit, in columns 51 to 59.
    EXPECT_EQ(row_text(ITEM_ROW, 51, 9), "Wide labe");
    // The down arrow, 19h in code page 437, still stands where the tenth letter would go.
    EXPECT_EQ(char_at(ITEM_ROW, RIGHT), 0x19);
    // No cell may have the bar's colours, which also proves that the highlight left "Left" when
    // Tab moved on.
    EXPECT_EQ(attr_mask(ITEM_ROW, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
              std::string(RIGHT - LEFT - 1, '.'));
    // The mouse still uses the label's full length: its last cell lies on
    // the frame, where the click chooses it rather than paging.
    feed(s.host(), {click(ITEM_ROW, RIGHT)});
    EXPECT_EQ(tmenu(&m), 'W');
}

}  // namespace
}  // namespace vyx::testing::menus
