// The colours a terminal is given, and the looks a terminal without colour
// gives the attributes programs use together.
#include "host/terminal/palette.h"

#include <gtest/gtest.h>

#include <tuple>

namespace vyx::host {
namespace {

TEST(Palette, TheTerminalsWordAndTheSettingChooseTheColours) {
    struct Case {
        int colours;
        bool rgb_in_terminfo;
        const char* colorterm;
        const char* setting;
        ColourMode want;
    };
    const Case cases[] = {
        {-1, false, nullptr, nullptr, ColourMode::MONO},
        {-1, false, "truecolor", "direct", ColourMode::MONO},  // a VT100 stays one
        {8, false, nullptr, nullptr, ColourMode::EIGHT},
        {16, false, nullptr, nullptr, ColourMode::SIXTEEN},
        {256, false, nullptr, nullptr, ColourMode::INDEXED},
        {256, false, "truecolor", nullptr, ColourMode::DIRECT},
        {8, false, "24bit", nullptr, ColourMode::DIRECT},
        {256, false, "yes", nullptr, ColourMode::INDEXED},
        {256, true, nullptr, nullptr, ColourMode::DIRECT},
        {0x1000000, false, nullptr, nullptr, ColourMode::DIRECT},
        {256, false, "truecolor", "terminal", ColourMode::SIXTEEN},
        {8, false, nullptr, "terminal", ColourMode::EIGHT},
        {256, false, nullptr, "mono", ColourMode::MONO},
        {8, false, nullptr, "256", ColourMode::INDEXED},
        {256, false, nullptr, "direct", ColourMode::DIRECT},
        {256, false, nullptr, "", ColourMode::INDEXED},
        {256, false, "truecolor", "adapter", ColourMode::DIRECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, COLORTERM "
                                        << (c.colorterm ? c.colorterm : "unset") << ", setting "
                                        << (c.setting ? c.setting : "unset"));
        EXPECT_EQ(colour_mode_name(
                      choose_colour_mode(c.colours, c.rgb_in_terminfo, c.colorterm, c.setting)),
                  colour_mode_name(c.want));
    }
}

auto mono(uint8_t attribute, bool blink = true) {
    Look l = look_of(attribute, {ColourMode::MONO, ScreenKind::COLOUR, blink});
    return std::make_tuple(l.bold, l.underline, l.reverse, l.blank);
}

TEST(Palette, WithoutColourABarStandsOutFromItsItemsAndAWindowFromTheBackdrop) {
    // Items and the bar over them, a window and what lies around it, as
    // programs colour them.
    struct Pair {
        const char* what;
        uint8_t a, b;
    };
    const Pair pairs[] = {
        {"yellow on blue items, yellow on magenta bar", 0x1E, 0x5E},
        {"black on grey items, white on blue bar", 0x70, 0x1F},
        {"blue on grey items, white on blue bar", 0x71, 0x1F},
        {"red on grey items, white on blue bar", 0x74, 0x1F},
        {"grey on black items, black on grey bar", 0x07, 0x70},
        {"white on blue items, white on cyan bar", 0x1F, 0x3F},
        {"black on cyan items, black on grey bar", 0x30, 0x70},
        {"black on green items, white on red bar", 0x20, 0x4F},
        {"a blue window's frame on a grey on black backdrop", 0x17, 0x07},
        {"a red window on a black backdrop", 0x40, 0x07},
        {"a grey window on a blue backdrop", 0x70, 0x17},
    };
    for (const Pair& p : pairs) EXPECT_NE(mono(p.a), mono(p.b)) << p.what;

    // Spaces in any background but black stand out from black paper, in
    // either meaning of bit 7.
    for (bool blink : {true, false})
        for (int bg = 1; bg < (blink ? 8 : 16); ++bg) {
            const auto window = look_of(static_cast<uint8_t>(bg << 4 | 7),
                                        {ColourMode::MONO, ScreenKind::COLOUR, blink});
            EXPECT_TRUE(window.reverse || window.underline) << "background " << bg;
        }
}

TEST(Palette, WithoutColourTheMonochromeAdapterKeepsItsMeaning) {
    const LookSetting mda{ColourMode::MONO, ScreenKind::MDA, true};
    struct Case {
        uint8_t attribute;
        bool bold, underline, reverse, blink, blank;
    };
    const Case cases[] = {
        {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
        {0x01, false, true, false, false, false},  {0x09, true, true, false, false, false},
        {0x70, false, false, true, false, false},  {0xF0, false, false, true, true, false},
        {0x00, false, false, false, false, true},  {0x88, false, false, false, true, true},
        // Not the colour adapters' mapping: 17h is not underlined blue paper.
        {0x17, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Look l = look_of(c.attribute, mda);
        EXPECT_EQ(std::make_tuple(l.bold, l.underline, l.reverse, l.blink, l.blank),
                  std::make_tuple(c.bold, c.underline, c.reverse, c.blink, c.blank))
            << std::hex << int{c.attribute};
    }
}

TEST(Palette, BlackAndWhiteModesAreGreys) {
    // Modes 0 and 2 show the colour numbers in greys of their brightness:
    // blue darker than red darker than green, all greys.
    const LookSetting grey{ColourMode::DIRECT, ScreenKind::GREY, true};
    int last = -1;
    for (uint8_t fg : {0, 1, 4, 2, 7, 15}) {
        Rgb c = look_of(fg, grey).fg_rgb;
        EXPECT_TRUE(c.r == c.g && c.g == c.b) << int{fg};
        EXPECT_GT(c.r, last) << int{fg};
        last = c.r;
    }
}

}  // namespace
}  // namespace vyx::host
