// The mouse pointer and the menus. The driver draws its software cursor into
// video memory, so a menu that changed cells or saved them with the pointer
// on the screen would leave its mark behind. Each menu runs twice on the
// same script: with a mouse whose pointer sits on cells the menu redraws,
// and without a mouse. At every idle point, when the menu returns, when the
// pointer is hidden and when the window is closed, the two screens must be
// the same except for the one cell under the pointer.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

// ---------------------------------------------------------------- menus under test

const TmenuItem tpage0[] = {{'A', 2, "Alpha"}, {'B', 10, "Beta"}, {0, 0, nullptr}};
const TmenuItem tpage1[] = {{'C', 2, "Gamma"}, {'D', 10, "Delta"}, {0, 0, nullptr}};
const void* const tpages[] = {tpage0, tpage1, nullptr};
const LmenuItem lpage0[] = {{'A', 2, "Alpha", "The first letter, with a long explanation"},
                            {'B', 10, "Beta", "Second"},
                            {0, 0, nullptr, nullptr}};
const LmenuItem lpage1[] = {
    {'C', 2, "Gamma", "Third"}, {'D', 10, "Delta", "Fourth"}, {0, 0, nullptr, nullptr}};
const void* const lpages[] = {lpage0, lpage1, nullptr};
const PopupItem popup_items[] = {
    {'O', " Open  "}, {'S', " Save  "}, {'X', " Exit  "}, {0, nullptr}};
const char* const picks[] = {"one", "two", "three", "four", "five", "six", "seven", nullptr};

template <class Record>
void colours(Record& m) {
    m.fg = 7, m.bg = 1, m.frame_style = 1, m.frame_fg = 15, m.frame_bg = 1;
    m.title = "Menu", m.title_fg = 14, m.title_bg = 1, m.bar_fg = 0, m.bar_bg = 7;
}

// Opens a menu, runs it once and hands back its window; the pointer starts
// on `park` (1-based).
struct Kind {
    const char* name;
    int park_row, park_col;
    std::function<int(Window*&)> open_and_run;
};

const Kind kinds[] = {
    {"tmenu", 2, 12,
     [](Window*& w) {
         static BarMenu m;
         m = BarMenu{};
         colours(m);
         m.top = 1, m.left = 1, m.bottom = 3, m.right = 40, m.pages = tpages;
         w = tmenu_open(&m);
         return w ? tmenu(&m) : -2;
     }},
    {"lmenu", 12, 6,
     [](Window*& w) {
         static BarMenu m;
         m = BarMenu{};
         colours(m);
         m.top = 10, m.left = 1, m.bottom = 13, m.right = 60, m.pages = lpages;
         w = lmenu_open(&m);
         return w ? lmenu(&m) : -2;
     }},
    {"popup", 7, 35,
     [](Window*& w) {
         static PopupMenu m;
         m = PopupMenu{};
         colours(m);
         m.top = 5, m.left = 30, m.bottom = 9, m.right = 40, m.items = popup_items;
         w = popup_open(&m);
         return w ? popup(&m) : -2;
     }},
    {"picklist", 17, 25,
     [](Window*& w) {
         static PickList m;
         m = PickList{};
         colours(m);
         m.top = 15, m.left = 20, m.bottom = 19, m.right = 40, m.picks = picks;
         w = picklist_open(&m);
         return w ? picklist(&m) : -2;
     }},
};

// ---------------------------------------------------------------- one run

struct Screen {
    std::vector<uint16_t> cells;
    int pointer_row = 0, pointer_col = 0;  // 0 when no pointer is shown
};

struct Trace {
    std::vector<Screen> at_idle;
    std::vector<bool> shown_at_idle;
    Screen returned, hidden, closed;
    int result = 0;
};

Screen snapshot(bool pointer_shown) {
    Screen s{page_cells()};
    if (pointer_shown) pointer_cell(s.pointer_row, s.pointer_col);
    return s;
}

Trace run(const Kind& kind, bool mouse, const std::vector<Step>& steps) {
    MenuSession s(mouse);
    qfill(1, 1, 25, 80, 2, 0, 0xB1);  // a patterned background, so marks show anywhere
    if (mouse) {
        pc::mouse_move_cell(kind.park_row - 1, kind.park_col - 1);
        mouse_show();
    }
    Trace t;
    s->on_idle([&](host::Headless&) {
        t.at_idle.push_back(snapshot(mouse));
        t.shown_at_idle.push_back(pc::mouse_cursor_visible());
    });
    feed(s.host(), steps);
    Window* w = nullptr;
    t.result = kind.open_and_run(w);
    t.returned = snapshot(mouse);
    if (mouse) mouse_hide();
    t.hidden = snapshot(false);
    wclose(w);
    if (mouse) {
        mouse_show();
        mouse_hide();
    }
    t.closed = snapshot(false);
    return t;
}

// Cells that differ, other than the one under the pointer of `with_mouse`.
std::string differences(const Screen& with_mouse, const Screen& without) {
    std::string out;
    const int cols = 80;
    for (size_t i = 0; i < with_mouse.cells.size() && i < without.cells.size(); ++i) {
        const int row = int(i) / cols + 1, col = int(i) % cols + 1;
        if (row == with_mouse.pointer_row && col == with_mouse.pointer_col) continue;
        if (with_mouse.cells[i] == without.cells[i]) continue;
        char line[64];
        std::snprintf(line, sizeof line, " (%d,%d) %04X instead of %04X", row, col,
                      with_mouse.cells[i], without.cells[i]);
        out += line;
    }
    if (with_mouse.cells.size() != without.cells.size()) out += " (screen sizes differ)";
    return out;
}

// ---------------------------------------------------------------- the checks

TEST(MenuPointer, NoMarkLeftByKeyboardSessions) {
    const std::vector<Step> scripts[] = {
        {key(K_TAB), key(K_DOWN), key(K_TAB), key(K_UP), key(K_LEFT), key(K_END), ch('d')},
        {key(K_TAB), key(K_SHIFT_TAB), key(K_PGDN), key(K_TAB), key(K_HOME), key(K_TAB),
         key(K_ENTER)},
        {key(K_DOWN), key(K_DOWN), key(K_UP), key(K_TAB), key(K_ENTER)},
        {key(K_DOWN), key(K_DOWN), key(K_DOWN), key(K_PGDN), key(K_UP), key(K_PGUP), key(K_ENTER)},
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kinds[k].name);
        const Trace with = run(kinds[k], true, scripts[k]);
        const Trace without = run(kinds[k], false, scripts[k]);
        EXPECT_EQ(with.result, without.result);
        ASSERT_EQ(with.at_idle.size(), without.at_idle.size());
        for (size_t i = 0; i < with.at_idle.size(); ++i) {
            SCOPED_TRACE("idle point " + std::to_string(i));
            EXPECT_TRUE(with.shown_at_idle[i])
                << "the pointer must be shown while the menu reads keys";
            EXPECT_EQ(differences(with.at_idle[i], without.at_idle[i]), "");
        }
        EXPECT_EQ(differences(with.returned, without.returned), "") << "when the menu returned";
        EXPECT_EQ(differences(with.hidden, without.hidden), "") << "with the pointer hidden";
        EXPECT_EQ(differences(with.closed, without.closed), "") << "after closing the window";
    }
}

TEST(MenuPointer, NoMarkLeftByClicks) {
    // Each click script chooses what the key script beside it chooses.
    struct Pair {
        std::vector<Step> clicks, keys;
    };
    const Pair pairs[] = {
        {{click(2, 40), click(2, 12)}, {key(K_DOWN), key(K_TAB), key(K_ENTER)}},
        {{click(11, 60), click(11, 9), click(11, 12)}, {key(K_PGDN), key(K_TAB), key(K_ENTER)}},
        {{click(5, 35), click(8, 31)}, {key(K_DOWN), key(K_DOWN), key(K_ENTER)}},
        {{click(16, 40), click(16, 40), click(16, 40), click(16, 40), click(17, 30)},
         {key(K_DOWN), key(K_DOWN), key(K_DOWN), key(K_DOWN), key(K_UP), key(K_ENTER)}},
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kinds[k].name);
        const Trace with = run(kinds[k], true, pairs[k].clicks);
        const Trace without = run(kinds[k], false, pairs[k].keys);
        EXPECT_EQ(with.result, without.result);
        for (size_t i = 0; i < with.at_idle.size(); ++i)
            EXPECT_TRUE(with.shown_at_idle[i]) << "idle point " << i;
        EXPECT_EQ(differences(with.returned, without.returned), "") << "when the menu returned";
        EXPECT_EQ(differences(with.hidden, without.hidden), "") << "with the pointer hidden";
        EXPECT_EQ(differences(with.closed, without.closed), "") << "after closing the window";
    }
}

}  // namespace
}  // namespace vyx::testing::menus
