// The menu records' one-line initialisers and designated initialisers: the
// record each gives, field by field, and a menu made by one that runs.
#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.h"
#include "tests/support/session.h"

namespace vyx::testing {
namespace {

// The fields the three menu records share, in order.
struct Common {
    // common() fills this by position, and nearly all the fields are ints, so a changed order here
    // compiles without complaint and compares the wrong values. Change both together.
    int top, left, bottom, right, fg, bg, frame_style, frame_fg, frame_bg;
    const char* title;
    int title_edge, title_align, title_fg, title_bg, bar_fg, bar_bg;
};
// Reads the fields by name, so one set of expectations serves three separate record types.
template <class Menu>
Common common(const Menu& m) {
    return {m.top,   m.left,       m.bottom,      m.right,    m.fg,       m.bg,     m.frame_style, m.frame_fg,
            m.frame_bg, m.title, m.title_edge, m.title_align, m.title_fg, m.title_bg, m.bar_fg, m.bar_bg};
}
// The wanted values belong to the arguments 3, 10, 7, 20, 0, 7, 15, 1 that the caller gives each
// initialiser: the text colours 0 and 7 appear again as the frame's and the title's, and 15 and 1
// are the bar's.
void expect_common(const Common& got) {
    const Common want{3, 10, 7, 20, 0, 7, 0, 0, 7, nullptr, 0, 2, 0, 7, 15, 1};
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.fg, want.fg);
    EXPECT_EQ(got.bg, want.bg);
    EXPECT_EQ(got.frame_style, want.frame_style);
    EXPECT_EQ(got.frame_fg, want.frame_fg) << "the frame in the text colours";
    EXPECT_EQ(got.frame_bg, want.frame_bg);
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.title_align, want.title_align) << "a title set later is centred";
    EXPECT_EQ(got.title_fg, want.title_fg);
    EXPECT_EQ(got.title_bg, want.title_bg);
    EXPECT_EQ(got.bar_fg, want.bar_fg);
    EXPECT_EQ(got.bar_bg, want.bar_bg);
}

// The records keep pointers to these arrays, which therefore have to outlive them; the tests
// compare the addresses.
const PopupItem FILES[] = {{'L', " Load "}, {'S', " Save "}, VYX_POPUP_END};
const TmenuItem PAGE[] = {{'A', 2, "Add"}, VYX_TMENU_END};
const void* const PAGES[] = {PAGE, nullptr};
const char* const PICKS[] = {"one", "two", nullptr};

TEST(MenuInitialisers, EachRecordInOneLine) {
    const PopupMenu popup_menu = VYX_POPUP_MENU(3, 10, 7, 20, 0, 7, 15, 1, FILES);
    const BarMenu bar = VYX_BAR_MENU(3, 10, 7, 20, 0, 7, 15, 1, PAGES);
    const PickList list = VYX_PICK_LIST(3, 10, 7, 20, 0, 7, 15, 1, PICKS);
    expect_common(common(popup_menu));
    expect_common(common(bar));
    expect_common(common(list));
    EXPECT_EQ(popup_menu.win, nullptr);
    EXPECT_EQ(popup_menu.item, 0);
    EXPECT_EQ(popup_menu.items, FILES);
    EXPECT_EQ(bar.item, 0);
    EXPECT_EQ(bar.page, 0);
    EXPECT_EQ(bar.pages, PAGES);
    EXPECT_EQ(list.picks, PICKS);
    EXPECT_EQ(list.bar_row, 0);
    EXPECT_EQ(list.pick, 0);
    // The end items.
    const LmenuItem lend = VYX_LMENU_END;
    // The end item follows the real ones, so it is at index 1 in PAGE, which has one item, and at
    // index 2 in FILES, which has two.
    EXPECT_EQ(PAGE[1].hotkey, 0);
    EXPECT_EQ(PAGE[1].text, nullptr);
    EXPECT_EQ(FILES[2].hotkey, 0);
    EXPECT_EQ(lend.info, nullptr);
}

// Here the language supplies the zeros, not VYX's macros, so the macros' other defaults, such as
// the centred title, do not apply. The designators must follow the order in which the fields are
// declared.
TEST(MenuInitialisers, FieldsADesignatedInitialiserLeavesOutAreZero) {
    const PopupMenu m = {.top = 3, .left = 10, .bottom = 7, .right = 20, .bar_bg = 1, .items = FILES};
    EXPECT_EQ(m.win, nullptr);
    EXPECT_EQ(m.fg, 0);
    EXPECT_EQ(m.frame_style, 0);
    EXPECT_EQ(m.title, nullptr);
    EXPECT_EQ(m.item, 0);
    EXPECT_EQ(m.bar_bg, 1);
    const PickList empty{};
    EXPECT_EQ(empty.picks, nullptr);
    EXPECT_EQ(empty.top, 0);
}

TEST(MenuInitialisers, AMenuFromTheInitialiserRuns) {
    Session pc;
    // The keys are queued before popup() waits for them: Down moves the bar from item 0 to item 1
    // and Enter chooses it, giving the hotkey 'S'.
    pc->keys({menus::K_DOWN, menus::K_ENTER});
    PopupMenu m = VYX_POPUP_MENU(3, 10, 6, 20, 0, 7, 15, 1, FILES);
    // ASSERT ends the test here if no window opened, so popup() is not run without one.
    ASSERT_NE(popup_open(&m), nullptr);
    EXPECT_EQ(popup(&m), 'S');
    m.win = wclose(m.win);
}

}  // namespace
}  // namespace vyx::testing
