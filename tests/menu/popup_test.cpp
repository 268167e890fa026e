// Popup menu sessions: the key table, hotkeys, clicks, the bar across the
// whole inside width, and the two ways a list may end.
#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

// Four items in a window with five inside rows: the fifth holds no item.
const PopupItem ended_by_null[] = {
    {'L', " Load        "}, {'e', " Edit        "}, {'N', " New         "},
    {'Q', " Quit        "}, {0, nullptr},
};
// The same four items, closed by an empty text instead of a null one. Both closing entries have
// hotkey 0, so the lists differ in nothing but how the last text is given.
const PopupItem ended_by_empty[] = {
    {'L', " Load        "},
    {'e', " Edit        "},
    {'N', " New         "},
    {'Q', " Quit        "},
    {0, ""},
};
// What the screen must show for either list. Each label is 13 characters long, blanks included,
// and expect_shown() relies on that length when it centres and replaces text.
const char* const labels[] = {" Load        ", " Edit        ", " New         ", " Quit        "};

// The inside is rows 6 to 10 and columns 31 to 45.
constexpr int TOP = 5, LEFT = 30, BOTTOM = 11, RIGHT = 46;
// The bar is recognised by its colours alone, so these two pairs must stay different.
constexpr int FG = 7, BG = 0, BAR_FG = 0, BAR_BG = 2;

// Fields not set here start at zero, so the bar begins on item 0 unless a test changes `item`
// before opening.
PopupMenu files(const PopupItem* items) {
    PopupMenu m{};
    m.top = TOP, m.left = LEFT, m.bottom = BOTTOM, m.right = RIGHT;
    m.fg = FG, m.bg = BG;
    m.frame_style = 3, m.frame_fg = 10, m.frame_bg = 0;
    m.title = "Files", m.title_edge = 0, m.title_align = 2, m.title_fg = 12, m.title_bg = 0;
    m.bar_fg = BAR_FG, m.bar_bg = BAR_BG;
    m.items = items;
    return m;
}

// The labels centred on their rows and the bar, across the inside width,
// on item `item` only.
void expect_shown(int item) {
    hide_pointer();
    const int inside = RIGHT - LEFT - 1;
    // With these constants 30 + 8 - 6 = 32, one cell in from the inside's left edge, so a label
    // has one blank cell on either side of it in the 15-cell row.
    const int start = LEFT + (RIGHT - LEFT) / 2 - 13 / 2;  // 13-character labels, centred
    // Five rows are checked for four labels: the last must be blank and must never carry the bar.
    for (int i = 0; i < BOTTOM - TOP - 1; ++i) {
        SCOPED_TRACE(i);
        const int row = TOP + 1 + i;
        std::string expected(inside, ' ');
        if (i < 4) expected.replace(start - LEFT - 1, 13, labels[i]);
        EXPECT_EQ(row_text(row, LEFT + 1, inside), expected);
        // The mask covers the whole inside width, so a bar that stops at the ends of the label
        // fails as well as one on the wrong row.
        EXPECT_EQ(attr_mask(row, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
                  std::string(inside, i == item ? '#' : '.'));
    }
}

// `result` is what popup() returns and `item` is where the record says the bar ended; a run that
// leaves without a choice still has to report the bar's item.
struct Case {
    const char* name;
    std::vector<Step> steps;
    int result, item;
};

// Each script starts with the bar on item 0 and must end with a step that makes popup() return. A
// choice returns the hotkey as the list stores it, not as typed: 'E' gives 'e' and 'q' gives 'Q'.
// Steps that should do nothing are followed by Enter, so the result shows where the bar stayed.
// Rows count from the frame: TOP + 2 is item 1, and BOTTOM - 1 is the inside row without an item.
const std::vector<Case> cases = {
    {"Enter chooses the first item", {key(K_ENTER)}, 'L', 0},
    {"Down", {key(K_DOWN), key(K_ENTER)}, 'e', 1},
    {"Down on the last item wraps",
     {key(K_DOWN), key(K_DOWN), key(K_DOWN), key(K_DOWN), key(K_ENTER)},
     'L',
     0},
    {"Up on item 0 wraps", {key(K_UP), key(K_ENTER)}, 'Q', 3},
    {"PgDn moves one item", {key(K_PGDN), key(K_PGDN), key(K_ENTER)}, 'N', 2},
    {"PgUp moves one item", {key(K_PGUP), key(K_PGUP), key(K_ENTER)}, 'N', 2},
    {"Tab and Shift-Tab", {key(K_TAB), key(K_TAB), key(K_SHIFT_TAB), key(K_ENTER)}, 'e', 1},
    {"Home, End and F1 do nothing",
     {key(K_DOWN), key(K_HOME), key(K_END), key(K_F1), key(K_ENTER)},
     'e',
     1},
    {"Left is handed back", {key(K_DOWN), key(K_LEFT)}, KEY_LEFT, 1},
    {"Right is handed back", {key(K_RIGHT)}, KEY_RIGHT, 0},
    {"Esc leaves with 27", {key(K_DOWN), key(K_DOWN), key(K_ESC)}, 27, 2},
    {"the right button leaves with 27", {key(K_UP), right_click(TOP + 2, LEFT + 5)}, 27, 3},
    {"'e' chooses 'e'", {ch('e')}, 'e', 1},
    {"'E' chooses 'e'", {ch('E')}, 'e', 1},
    {"'q' chooses 'Q'", {ch('q')}, 'Q', 3},
    {"a hotkey on the current item", {key(K_DOWN), key(K_DOWN), ch('n')}, 'N', 2},
    {"both buttons choose the current item", {key(K_DOWN), both_buttons()}, 'e', 1},
    {"a click on the blank part of a row", {click(TOP + 2, LEFT + 1)}, 'e', 1},
    {"a click at the row's right end", {click(TOP + 3, RIGHT - 1)}, 'N', 2},
    {"a click on the current item", {click(TOP + 1, LEFT + 8)}, 'L', 0},
    {"frame, title, empty row and outside do nothing",
     {click(TOP, LEFT + 8), click(BOTTOM, LEFT + 8), click(TOP + 2, LEFT), click(TOP + 2, RIGHT),
      click(BOTTOM - 1, LEFT + 8), click(TOP + 2, RIGHT + 3), click(20, 10), key(K_ENTER)},
     'L',
     0},
};

TEST(Popup, KeyTableAndMouseForBothListEnds) {
    for (const PopupItem* items : {ended_by_null, ended_by_empty}) {
        SCOPED_TRACE(items == ended_by_null ? "ended by a null text" : "ended by an empty text");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A new session and record for each case, so no bar position or unread step carries
            // over.
            MenuSession s;
            PopupMenu m = files(items);
            ASSERT_NE(popup_open(&m), nullptr);
            feed(s.host(), c.steps);
            EXPECT_EQ(popup(&m), c.result);
            EXPECT_EQ(m.item, c.item);
            // popup() leaves the window open when it returns, so the final screen can still be
            // checked.
            expect_shown(c.item);
        }
    }
}

TEST(Popup, ArrowKeysLeaveTheScreenUntouched) {
    MenuSession s;
    PopupMenu m = files(ended_by_null);
    ASSERT_NE(popup_open(&m), nullptr);
    feed(s.host(), {key(K_DOWN)});
    std::vector<uint16_t> before;
    // The copy is made at an idle point, while popup() waits for input. The last copy is compared
    // with the page after the run, so a cell changed by leaving on Left would show.
    s->on_idle([&](host::Headless&) { before = page_cells(); });
    feed(s.host(), {key(K_LEFT)});
    EXPECT_EQ(popup(&m), KEY_LEFT);
    EXPECT_EQ(page_cells(), before);
}

TEST(Popup, OpenDrawsTitleFrameAndStartItem) {
    MenuSession s;
    PopupMenu m = files(ended_by_null);
    m.item = 2;
    Window* w = popup_open(&m);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(m.win, w);
    expect_shown(2);
    // Frame style 3 with the title centred on top, the labels centred inside.
    EXPECT_EQ("\n" + area_text(TOP, LEFT, BOTTOM, RIGHT), R"(
╓─────Files─────╖
║  Load         ║
║  Edit         ║
║  New          ║
║  Quit         ║
║               ║
╙───────────────╜
)");
    // The five letters of the title are centred on column 38, so the first stands at 36.
    EXPECT_EQ(attr_at(TOP, (LEFT + RIGHT) / 2 - 2), attr(12, 0));
    EXPECT_EQ(attr_at(TOP, LEFT), attr(10, 0));
    EXPECT_EQ(box_style, 3);
    EXPECT_EQ(wtitle_fg, 12);
    // The run starts on that item, and a reopened menu where it was left.
    feed(s.host(), {key(K_DOWN), key(K_ESC)});
    EXPECT_EQ(popup(&m), 27);
    // The record outlives its window: `item` is still 3 from the run, Down having moved the bar on
    // from 2, and the second open draws it there.
    m.win = wclose(m.win);
    ASSERT_NE(popup_open(&m), nullptr);
    expect_shown(3);
}

// Two items share a hotkey: the earlier one wins wherever the bar is, even
// on the later one.
TEST(Popup, SharedHotkeyChoosesTheEarlierItem) {
    // The two hotkeys differ in case on purpose: both match a typed 's', but the returned
    // character tells which item was chosen.
    const PopupItem shared[] = {
        {'N', " New         "}, {'S', " Save        "}, {'Q', " Quit        "},
        {'s', " Send        "}, {0, nullptr},
    };
    // The bar starts before both matches, on the earlier one and on the later one.
    for (int start : {0, 1, 3}) {
        SCOPED_TRACE("bar on item " + std::to_string(start));
        MenuSession s;
        PopupMenu m = files(shared);
        m.item = start;
        ASSERT_NE(popup_open(&m), nullptr);
        feed(s.host(), {ch('s')});
        EXPECT_EQ(popup(&m), 'S');
        EXPECT_EQ(m.item, 1);
        // expect_shown() compares with the labels of the other lists, so the bar is checked by its
        // colours here.
        hide_pointer();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(attr_mask(TOP + 1 + i, LEFT + 1, RIGHT - 1, attr(BAR_FG, BAR_BG)),
                      std::string(RIGHT - LEFT - 1, i == 1 ? '#' : '.'))
                << "row of item " << i;
    }
}

}  // namespace
}  // namespace vyx::testing::menus
