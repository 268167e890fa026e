// What every open operation shares: the frame and title settings it takes
// from the record and leaves in force, and a refused window.
#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

// Puts tmenu, lmenu, popup and picklist through the same checks by way of one table of functions.
// An entry's open function builds a shared record from a style number, opens it and reports both
// the returned window and the record's win field; its run function works on that same record, so
// it must come after open. The tests look at the frame and title settings left in global
// variables, at a window refused in a graphics mode, and at the state of the mouse pointer before
// and during a run.
const TmenuItem titems[] = {{'A', 2, "Alpha"}, {0, 0, nullptr}};
const LmenuItem litems[] = {{'A', 2, "Alpha", "Info"}, {0, 0, nullptr, nullptr}};
const void* const tpages[] = {titems, nullptr};
const void* const lpages[] = {litems, nullptr};
const PopupItem pitems[] = {{'A', "Alpha"}, {0, nullptr}};
const char* const picks[] = {"Alpha", nullptr};

// Serves the three record types because they share these field names. The colours follow from the
// style so that two styles give different settings: 2 gives frame colours 11 on 2 and title
// colours 7 on 4, while 1 gives 10 on 1 and 6 on 5.
template <class Record>
Record record(int style) {
    Record m{};
    m.top = 3, m.left = 3, m.bottom = 8, m.right = 30;
    m.fg = 7, m.bg = 0, m.frame_style = style, m.frame_fg = 9 + style, m.frame_bg = style;
    m.title = "T", m.title_fg = 5 + style, m.title_bg = 6 - style, m.bar_fg = 0, m.bar_bg = 7;
    return m;
}

// These live at file level because the functions in kinds are plain function pointers, whose
// lambdas cannot capture a local record. An open replaces the record as a whole, so nothing
// carries over from an earlier test.
BarMenu tbar, lbar;
PopupMenu popup_menu;
PickList pick_list;

// Each kind opened from a record whose settings depend on `style`, and run
// on that record.
struct Kind {
    const char* name;
    Window* (*open)(int style, Window** win_field);
    int (*run)();
    int not_open_result;  // what running a record that did not open gives
};
const Kind kinds[] = {
    {"tmenu",
     [](int style, Window** f) {
         tbar = record<BarMenu>(style), tbar.pages = tpages;
         Window* w = tmenu_open(&tbar);
         *f = tbar.win;
         return w;
     },
     [] { return tmenu(&tbar); }, 0},
    {"lmenu",
     [](int style, Window** f) {
         lbar = record<BarMenu>(style), lbar.pages = lpages;
         Window* w = lmenu_open(&lbar);
         *f = lbar.win;
         return w;
     },
     [] { return lmenu(&lbar); }, 0},
    {"popup",
     [](int style, Window** f) {
         popup_menu = record<PopupMenu>(style), popup_menu.items = pitems;
         Window* w = popup_open(&popup_menu);
         *f = popup_menu.win;
         return w;
     },
     [] { return popup(&popup_menu); }, 0},
    {"picklist",
     [](int style, Window** f) {
         pick_list = record<PickList>(style), pick_list.picks = picks;
         Window* w = picklist_open(&pick_list);
         *f = pick_list.win;
         return w;
     },
     [] { return picklist(&pick_list); }, -1},
};

// Repeats the formulas in record(), so the two must change together.
void expect_settings(int style) {
    EXPECT_EQ(box_style, style);
    EXPECT_EQ(box_fg, 9 + style);
    EXPECT_EQ(box_bg, style);
    EXPECT_EQ(wtitle_fg, 5 + style);
    EXPECT_EQ(wtitle_bg, 6 - style);
}

TEST(MenuOpen, SettingsStayInForceForTheNextWindow) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        MenuSession s;
        Window* field = nullptr;
        Window* w = k.open(2, &field);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(field, w);
        expect_settings(2);
        // A window opened afterwards without settings of its own inherits them.
        Window* plain = wframe(12, 10, 16, 40, 7, 0);
        ASSERT_NE(plain, nullptr);
        hide_pointer();
        // The call to wframe names just 7 and 0, so the corner's 11 on 2 can come only from the
        // settings left by the menu: 9 + 2 and 2. The title below is likewise 5 + 2 on 6 - 2.
        EXPECT_EQ(attr_at(12, 10), attr(11, 2));
        wtitle(plain, 0, 0, "Next");
        EXPECT_EQ(attr_at(12, 12), attr(7, 4));
        wclose(plain);
        wclose(w);
    }
}

TEST(MenuOpen, RefusedWindowDrawsNothingButTakesTheSettings) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        MenuSession s(true);
        set_mode(4);  // a graphics mode: no window can open
        // Taken after the mode change, so that what set_mode does to the screen is not counted.
        const std::vector<uint16_t> before = page_cells();
        const uint64_t stray = pc::stats().stray_writes;
        Window* field = reinterpret_cast<Window*>(&field);  // anything but null
        EXPECT_EQ(k.open(1, &field), nullptr);
        EXPECT_EQ(field, nullptr);
        EXPECT_EQ(top_window, nullptr);
        EXPECT_EQ(page_cells(), before);
        EXPECT_EQ(pc::stats().stray_writes, stray);
        EXPECT_EQ(mouse_hidden, 1) << "a pointer hidden before stays hidden";
        expect_settings(1);
        // Running the record that did not open waits for nothing.
        EXPECT_EQ(k.run(), k.not_open_result);
    }
}

TEST(MenuOpen, OpenKeepsThePointerAsFoundAndTheRunShowsIt) {
    for (const Kind& k : kinds) {
        for (const bool shown_before : {false, true}) {
            SCOPED_TRACE(std::string(k.name) +
                         (shown_before ? ", pointer shown" : ", pointer hidden"));
            MenuSession s;
            if (shown_before) mouse_show();
            Window* field = nullptr;
            ASSERT_NE(k.open(1, &field), nullptr);
            EXPECT_EQ(pc::mouse_cursor_visible(), shown_before);
            EXPECT_EQ(mouse_hidden, shown_before ? 0 : 1);
            // Starts false, so a run that never reaches an idle point fails the check at the end.
            bool shown_while_reading = false;
            s->on_idle([&](host::Headless&) { shown_while_reading = pc::mouse_cursor_visible(); });
            feed(s.host(), {key(K_ENTER)});
            k.run();
            EXPECT_TRUE(shown_while_reading);
        }
    }
}

}  // namespace
}  // namespace vyx::testing::menus
