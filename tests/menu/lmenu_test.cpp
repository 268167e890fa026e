// lmenu sessions: the info line, leaving with Esc and the right button, and
// the keys that differ from tmenu.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

// Runs lmenu on a two-page menu with scripted input and checks its return value, the page and item
// left in the record, and the cells on the screen. A test makes a MenuSession, fills a record with
// lbar and opens it with lmenu_open before calling lmenu. Input is taken at idle points, so the
// steps or an idle callback must be in place before that call. expect_shown builds the expected
// rows from the item tables.
const LmenuItem page0[] = {
    {'A', 2, "Add", "Add an Entry to Database"},
    {'D', 10, "Delete", "Drop one"},
    {'l', 20, "List", "List every entry"},
    {0, 0, nullptr, nullptr},
};
const LmenuItem page1[] = {
    {'S', 2, "Search", "Search the database for an entry by its name"},
    {'Q', 12, "Quit", "Leave"},
    {0, 0, nullptr, nullptr},
};
// The record takes untyped pages ended by a null pointer; page_table lists the same arrays with
// their type so that expect_shown can index them. Keep both in the same order.
const void* const pages[] = {page0, page1, nullptr};
const LmenuItem* const page_table[] = {page0, page1};

constexpr int TOP = 22, LEFT = 1, RIGHT = 80, ITEM_ROW = TOP + 1, INFO_ROW = TOP + 2;
constexpr int FG = 15, BG = 1, BAR_FG = 0, BAR_BG = 3;

BarMenu lbar() {
    BarMenu m{};
    m.top = TOP, m.left = LEFT, m.bottom = TOP + 3, m.right = RIGHT;
    m.fg = FG, m.bg = BG;
    m.frame_style = 2, m.frame_fg = 11, m.frame_bg = 1;
    m.title = "Database", m.title_edge = 1, m.title_align = 0, m.title_fg = 14, m.title_bg = 1;
    m.bar_fg = BAR_FG, m.bar_bg = BAR_BG;
    m.pages = pages;
    return m;
}

// Labels of `page` with `item` highlighted, and that item's info alone on
// the info row.
void expect_shown(int page, int item) {
    hide_pointer();
    const int inside = RIGHT - LEFT - 1;
    std::string labels(inside, ' ');
    const LmenuItem* items = page_table[page];
    // The loop stops at the zero hotkey, before strlen could meet the null text. Item columns
    // count from 1 inside the frame: Delete has col 10, so it goes to index 9, which is screen
    // column 11.
    for (int i = 0; items[i].hotkey; ++i)
        labels.replace(items[i].col - 1, std::strlen(items[i].text), items[i].text);
    EXPECT_EQ(row_text(ITEM_ROW, LEFT + 1, inside), labels);
    const LmenuItem& it = items[item];
    EXPECT_EQ(attr_mask(ITEM_ROW, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
              run_mask(LEFT + 1, RIGHT - 1, LEFT + it.col, int(std::strlen(it.text))));
    // The full inside row is compared, so the tail of a longer text left behind a shorter one
    // makes this fail.
    std::string info(inside, ' ');
    info.replace(1, std::strlen(it.info), it.info);
    EXPECT_EQ(row_text(INFO_ROW, LEFT + 1, inside), info);
    EXPECT_EQ(attr_mask(INFO_ROW, LEFT + 1, RIGHT - 1, attr(FG, BG)), std::string(inside, '#'));
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    int result, page, item;
};

TEST(Lmenu, KeysMouseAndInfoLine) {
    // The clicks on column LEFT + 12 = 13 fall within Delete, which covers 11 to 16. On the info
    // row that column must choose nothing, so Enter follows to end the run.
    const std::vector<Case> cases = {
        {"open shows item 0 and its info", {key(K_ENTER)}, 'A', 0, 0},
        {"long info replaced by a short one", {key(K_TAB), key(K_ENTER)}, 'D', 0, 1},
        {"Shift-Tab wraps, info follows", {key(K_SHIFT_TAB), key(K_ENTER)}, 'l', 0, 2},
        {"Esc on page 0 leaves with 27", {key(K_TAB), key(K_ESC)}, 27, 0, 1},
        {"Esc on page 1 leaves with 27 where it was",
         {key(K_DOWN), key(K_TAB), key(K_ESC)},
         27,
         1,
         1},
        {"the right button leaves with 27", {key(K_TAB), right_click()}, 27, 0, 1},
        {"Home on page 1 shows page 0",
         {key(K_DOWN), key(K_TAB), key(K_HOME), key(K_ENTER)},
         'A',
         0,
         0},
        {"Home on page 0 changes nothing", {key(K_TAB), key(K_HOME), key(K_ENTER)}, 'D', 0, 1},
        {"a page change shows item 0's info", {key(K_TAB), key(K_PGDN), key(K_ENTER)}, 'S', 1, 0},
        {"a hotkey on another page", {ch('q')}, 'Q', 1, 1},
        {"a hotkey stored in lower case", {ch('L')}, 'l', 0, 2},
        {"a click on a label", {click(ITEM_ROW, LEFT + 12)}, 'D', 0, 1},
        {"a click on the info row does nothing",
         {click(INFO_ROW, LEFT + 12), key(K_ENTER)},
         'A',
         0,
         0},
        {"the down arrow pages", {click(ITEM_ROW, RIGHT), key(K_TAB), key(K_ENTER)}, 'Q', 1, 1},
        {"both buttons choose", {key(K_TAB), key(K_TAB), both_buttons()}, 'l', 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSession s;
        BarMenu m = lbar();
        ASSERT_NE(lmenu_open(&m), nullptr);
        feed(s.host(), c.steps);
        EXPECT_EQ(lmenu(&m), c.result);
        EXPECT_EQ(m.page, c.page);
        EXPECT_EQ(m.item, c.item);
        expect_shown(c.page, c.item);
        EXPECT_NE(m.win, nullptr);
    }
}

TEST(Lmenu, EscapeLeavesTheScreenAsItWas) {
    MenuSession s;
    BarMenu m = lbar();
    ASSERT_NE(lmenu_open(&m), nullptr);
    std::vector<uint16_t> before_escape;
    int idles = 0;
    s->on_idle([&](host::Headless& h) {
        before_escape = page_cells();
        // idles++ raises the count even when the comparison fails, so the second callback sees 2
        // in the else branch and sends Esc. before_escape is overwritten at each callback and ends
        // up with the last screen before lmenu returned.
        if (idles++ == 0) {
            h.key(K_DOWN);
        } else if (idles == 2) {
            h.key(K_ESC);
        }
    });
    EXPECT_EQ(lmenu(&m), 27);
    EXPECT_EQ(page_cells(), before_escape);
    // The next run starts where the user left.
    s->on_idle(nullptr);
    feed(s.host(), {key(K_ENTER)});
    EXPECT_EQ(lmenu(&m), 'S');
}

TEST(Lmenu, ReopenShowsWhereItWasLeft) {
    MenuSession s;
    BarMenu m = lbar();
    ASSERT_NE(lmenu_open(&m), nullptr);
    feed(s.host(), {key(K_END), key(K_TAB), key(K_ESC)});
    EXPECT_EQ(lmenu(&m), 27);
    // Closing the window leaves page and item in the record, and the second lmenu_open must draw
    // from them.
    m.win = wclose(m.win);
    ASSERT_NE(lmenu_open(&m), nullptr);
    expect_shown(1, 1);
    EXPECT_EQ(row_text(TOP + 3, LEFT + 2, 8), "Database");  // the title on the bottom border
}

}  // namespace
}  // namespace vyx::testing::menus
