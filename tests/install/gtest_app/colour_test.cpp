// Tests of the application's colour menu on a headless emulated PC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vyx/testing.h>

#include "colour.h"

constexpr uint16_t DOWN = 0x5000, ENTER = 0x1C0D, ESC = 0x011B;  // BIOS key words

TEST(ColourMenu, DownAndEnterChooseGreen) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    session->keys({DOWN, ENTER});
    EXPECT_EQ(choose_colour(), 'G');
    EXPECT_TRUE(session->script_done());
}

// A row of the screen as text, without its trailing blanks.
std::string shown_row(int row) {
    std::string text = vyx::host::row_text(row);
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(ColourMenu, ShowsTheItemsWithTheBarOnTheFirst) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    std::vector<std::string> shown;
    // Looks at the screen once the menu waits for a key, then leaves.
    session->on_idle([&](vyx::host::Headless& h) {
        if (!shown.empty() || vyx::host::char_at(6, 36) != 'R') return;
        for (int row = 5; row <= 9; ++row) shown.push_back(shown_row(row));
        EXPECT_EQ(vyx::host::attr_at(6, 31), 0x70);  // the bar: black on grey
        EXPECT_EQ(vyx::host::attr_at(7, 31), 0x1E);  // the others: yellow on blue
        h.key(ESC);
    });
    EXPECT_EQ(choose_colour(), 0);
    const std::string left(29, ' ');
    EXPECT_EQ(shown, (std::vector<std::string>{
                         left + "┌── Colour ────┐",
                         left + "│     Red      │",
                         left + "│    Green     │",
                         left + "│    Blue      │",
                         left + "└──────────────┘",
                     }));
    EXPECT_EQ(shown_row(6), "");  // closed again
}

TEST(ColourMenu, AClickChoosesTheItemUnderThePointer) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    // A click is given once the menu is on the screen, waiting for it.
    session->on_idle([](vyx::host::Headless& h) {
        if (vyx::host::char_at(8, 35) == 'B' && h.script_done()) h.click(8, 36);
    });
    EXPECT_EQ(choose_colour(), 'B');
}

TEST(ColourMenu, WaitingWithNoKeysLeftIsAClearError) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA, -1, false));
    session->keys({DOWN});
    EXPECT_THROW(choose_colour(), vyx::host::ScriptExhausted);
}
