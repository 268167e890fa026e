// How much of the screen each menu step rewrites: moving a highlight
// recolours the two runs of cells involved and nothing else; only a change
// of page redraws the window.
#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.h"

namespace vyx::testing::menus {
namespace {

const TmenuItem tpage0[] = {{'A', 2, "Add"}, {'C', 10, "Change"}, {0, 0, nullptr}};
const TmenuItem tpage1[] = {{'F', 2, "Find"}, {0, 0, nullptr}};
const void* const tpages[] = {tpage0, tpage1, nullptr};
const LmenuItem lpage0[] = {
    {'A', 2, "Add", "Add an entry"}, {'D', 10, "Delete", "Drop one"}, {0, 0, nullptr, nullptr}};
const void* const lpages[] = {lpage0, nullptr};
const PopupItem items[] = {{'L', " Load "}, {'S', " Save "}, {'Q', " Quit "}, {0, nullptr}};
const char* const picks[] = {"one", "two", "three", "four", "five", nullptr};

template <class Record>
Record look() {
    Record m{};
    m.fg = 7, m.bg = 1, m.frame_fg = 15, m.frame_bg = 1, m.title = "", m.bar_fg = 0, m.bar_bg = 7;
    return m;
}

// Cells written to video memory while the menu handled each key, one entry
// per key (the counts between consecutive idle points).
std::vector<uint64_t> cells_per_key(const std::vector<uint16_t>& keys,
                                    const std::function<void()>& run) {
    MenuSession s(false);  // the driver's own cursor writes are not the menu's
    std::vector<uint64_t> marks;
    size_t next = 0;
    s->on_idle([&](host::Headless& h) {
        marks.push_back(pc::stats().cells_written);
        h.key(next < keys.size() ? keys[next] : K_ENTER);
        ++next;
    });
    run();
    std::vector<uint64_t> per_key;
    for (size_t i = 1; i < marks.size(); ++i) per_key.push_back(marks[i] - marks[i - 1]);
    return per_key;
}

TEST(MenuRedraw, HighlightMovesRecolourOnlyTheirRuns) {
    const auto tmenu_counts = cells_per_key({K_TAB, K_TAB, K_DOWN}, [] {
        static BarMenu m = look<BarMenu>();
        m.top = 1, m.left = 1, m.bottom = 3, m.right = 40, m.pages = tpages;
        tmenu_open(&m);
        tmenu(&m);
    });
    ASSERT_EQ(tmenu_counts.size(), 3u);
    EXPECT_EQ(tmenu_counts[0], 3u + 6u);  // "Add" back to the window colours, "Change" highlighted
    EXPECT_EQ(tmenu_counts[1], 6u + 3u);
    EXPECT_GE(tmenu_counts[2], 38u) << "a page change clears the inside and writes the labels";

    const auto lmenu_counts = cells_per_key({K_TAB}, [] {
        static BarMenu m = look<BarMenu>();
        m.top = 1, m.left = 1, m.bottom = 4, m.right = 40, m.pages = lpages;
        lmenu_open(&m);
        lmenu(&m);
    });
    ASSERT_EQ(lmenu_counts.size(), 1u);
    EXPECT_EQ(lmenu_counts[0], 3u + 6u + 38u + 8u);  // two runs, the blanked info row, the new info

    const auto popup_counts = cells_per_key({K_DOWN, K_UP}, [] {
        static PopupMenu m = look<PopupMenu>();
        m.top = 5, m.left = 30, m.bottom = 9, m.right = 41, m.items = items;
        popup_open(&m);
        popup(&m);
    });
    EXPECT_EQ(popup_counts, (std::vector<uint64_t>{20, 20}));  // two rows of 10 cells

    const auto pick_counts = cells_per_key({K_DOWN, K_DOWN, K_DOWN}, [] {
        static PickList m = look<PickList>();
        m.top = 10, m.left = 10, m.bottom = 14, m.right = 31, m.picks = picks;
        picklist_open(&m);
        picklist(&m);
    });
    ASSERT_EQ(pick_counts.size(), 3u);
    EXPECT_EQ(pick_counts[0], 40u);  // two rows of 20 cells
    EXPECT_EQ(pick_counts[1], 40u);
    EXPECT_GT(pick_counts[2], 40u) << "the scroll moves the inside and writes one pick";
}

}  // namespace
}  // namespace vyx::testing::menus
