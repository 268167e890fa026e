// colour_test.cpp
#include <gtest/gtest.h>
#include <vyx/testing.h>

int choose_colour();

constexpr uint16_t DOWN = 0x5000, ENTER = 0x1C0D, ESC = 0x011B;  // BIOS key words

TEST(ColourMenu, DownAndEnterChooseGreen) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    session->keys({DOWN, ENTER});
    EXPECT_EQ(choose_colour(), 'G');
}

TEST(ColourMenu, ShowsTheItemsWithTheBarOnTheFirst) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    // At each point where the program waits: once the menu is drawn, look and leave.
    session->on_idle([](vyx::host::Headless& h) {
        if (vyx::host::char_at(6, 36) != 'R' || !h.script_done()) return;
        EXPECT_EQ(vyx::host::row_text(6).substr(29, 3), "│");     // UTF-8 of the frame
        EXPECT_EQ(vyx::host::attr_at(6, 31), 0x70);               // the bar: black on grey
        h.key(ESC);
    });
    EXPECT_EQ(choose_colour(), 0);
}

TEST(ColourMenu, AClickChoosesTheItemUnderThePointer) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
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
