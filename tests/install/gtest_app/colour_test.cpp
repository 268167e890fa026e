// colour_test.cpp
#include <gtest/gtest.h>
#include <vyx/testing.h>

int choose_colour();

// A build with the renderer installs the pictures' header.
#if __has_include(<vyx/screenshot.h>)
#include <cstdio>

#include <vyx/screenshot.h>
#define HAVE_SCREENSHOTS 1
#endif

using namespace vyx::testing::key;  // the BIOS key words by name: DOWN, ENTER, ESC ...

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

#ifdef HAVE_SCREENSHOTS
TEST(ColourMenu, ScreenshotOfTheOpenMenu) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    const std::string path = ::testing::TempDir() + "colour_menu.png";
    session->on_idle([&](vyx::host::Headless& h) {
        if (vyx::host::char_at(6, 36) != 'R' || !h.script_done()) return;
        vyx::render::save_screenshot(path);
        h.key(ESC);
    });
    EXPECT_EQ(choose_colour(), 0);
    vyx::render::Image shot = vyx::render::read_png(path);
    EXPECT_EQ(shot.width, 720);
    EXPECT_EQ(shot.height, 400);
    EXPECT_EQ(shot.pixel(31 * 9, 5 * 16), 0xAAAAAAu);  // the bar's grey, row 6 column 32
    std::remove(path.c_str());
}
#endif
