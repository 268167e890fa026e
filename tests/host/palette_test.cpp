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

TEST(Palette, ColourAnswersAsTerminalsWriteThem) {
    struct Case {
        const char* text;
        bool understood;
        Rgb want;
    };
    const Case cases[] = {
        {"rgb:aaaa/5555/0000", true, {0xAA, 0x55, 0x00}},
        {"rgb:AA/55/00", true, {0xAA, 0x55, 0x00}},
        {"rgb:f/8/0", true, {0xFF, 0x88, 0x00}},
        {"rgb:fff/800/000", true, {0xFF, 0x80, 0x00}},
        {"rgb:8080/0/ffff", true, {0x80, 0x00, 0xFF}},
        {"rgb:aaaa/5555", false, {}},
        {"rgb:aaaa/5555/00000", false, {}},
        {"rgb://0", false, {}},
        {"rgb:gg/00/00", false, {}},
        {"rgba:aa/55/00/ff", false, {}},
        {"#aa5500", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Rgb got{1, 2, 3};
        EXPECT_EQ(parse_colour_answer(c.text, got), c.understood) << c.text;
        if (c.understood) {
            EXPECT_EQ(got, c.want) << c.text;
        }
    }
}

// The 256-colour and direct forms: an adapter colour that the terminal has
// said one of its 16 colours is becomes that colour's number; any other
// keeps its form; the terminal's other modes and a terminal that said
// nothing are as before.
TEST(Palette, TheTerminalsOwnColourWhereItIsTheAdaptersExactly) {
    TerminalPalette xterm;  // xterm's defaults: only black and white are the adapter's
    const uint32_t xterm_rgb[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                    0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int k = 0; k < 16; ++k)
        xterm.colours[static_cast<size_t>(k)] = {static_cast<uint8_t>(xterm_rgb[k] >> 16),
                                                  static_cast<uint8_t>(xterm_rgb[k] >> 8),
                                                  static_cast<uint8_t>(xterm_rgb[k])};
    xterm.known = 0xFFFF;
    TerminalPalette adapter;  // a terminal set to the adapter's colours, in its own order
    const int terminal_number[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c)
        adapter.colours[static_cast<size_t>(terminal_number[c])] = ADAPTER_PALETTE[static_cast<size_t>(c)];
    adapter.known = 0xFFFF;
    TerminalPalette told_some = adapter;
    told_some.known = 1 << 1;  // only its red (1), which is the adapter's red (4)

    const LookSetting indexed{ColourMode::INDEXED, ScreenKind::COLOUR, true};
    const LookSetting direct{ColourMode::DIRECT, ScreenKind::COLOUR, true};
    for (int a = 0; a < 256; ++a) {
        const auto attribute = static_cast<uint8_t>(a);
        const int fg = a & 15, bg = a >> 4 & 7;
        SCOPED_TRACE(testing::Message() << "attribute " << a);
        // A terminal that said nothing: as before.
        EXPECT_EQ(look_of(attribute, indexed, {}), look_of(attribute, indexed));
        // The adapter's own colours: every colour in its short code.
        const Look all = look_of(attribute, indexed, adapter);
        EXPECT_EQ(all.fg, terminal_number[fg]);
        EXPECT_EQ(all.bg, terminal_number[bg]);
        EXPECT_EQ(all.blink, look_of(attribute, indexed).blink);
        const Look all_direct = look_of(attribute, direct, adapter);
        EXPECT_EQ(all_direct.fg, terminal_number[fg]);
        EXPECT_EQ(all_direct.bg, terminal_number[bg]);
        // xterm's: black and white only; the rest as before.
        const Look plain = look_of(attribute, indexed), some = look_of(attribute, indexed, xterm);
        EXPECT_EQ(some.fg, fg == 0 ? 0 : fg == 15 ? 15 : plain.fg);
        EXPECT_EQ(some.bg, bg == 0 ? 0 : plain.bg);
        const Look some_direct = look_of(attribute, direct, xterm);
        EXPECT_EQ(some_direct.fg, fg == 0 ? 0 : fg == 15 ? 15 : -1);
        EXPECT_EQ(some_direct.fg_rgb, ADAPTER_PALETTE[static_cast<size_t>(fg)]);
        // Only what the terminal told counts.
        const Look red = look_of(attribute, indexed, told_some);
        EXPECT_EQ(red.fg, fg == 4 ? 1 : plain.fg);
        EXPECT_EQ(red.bg, bg == 4 ? 1 : plain.bg);
    }
    // The terminal's own colours and no colour are not changed by what it said.
    for (ColourMode mode : {ColourMode::SIXTEEN, ColourMode::EIGHT, ColourMode::MONO})
        for (int a = 0; a < 256; ++a) {
            const LookSetting s{mode, ScreenKind::COLOUR, true};
            EXPECT_EQ(look_of(static_cast<uint8_t>(a), s, xterm), look_of(static_cast<uint8_t>(a), s));
        }
    EXPECT_EQ(terminal_colour_showing({0xAA, 0, 0}, adapter), 1);
    EXPECT_EQ(terminal_colour_showing({0xAB, 0, 0}, adapter), -1);
    TerminalPalette twice = adapter;
    twice.colours[9] = twice.colours[1];
    EXPECT_EQ(terminal_colour_showing({0xAA, 0, 0}, twice), 1) << "the lowest number";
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

// The 256-colour terminal's colours 16-255 as it shows them: each is its own
// nearest.
TEST(Palette, TheCubeAndTheGreyRampAsShown) {
    for (int i = 16; i < 256; ++i) EXPECT_EQ(nearest_256(rgb_of_256(i)), i) << i;
    EXPECT_EQ(rgb_of_256(16), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_of_256(231), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgb_of_256(19), (Rgb{0, 0, 175}));
    EXPECT_EQ(rgb_of_256(232), (Rgb{8, 8, 8}));
}

// Two looks show the same when their colours are known to be the same
// colour, whatever form names them.
TEST(Palette, LooksShowTheSameWhenTheirColoursAre) {
    TerminalPalette told;
    told.colours[0] = {0, 0, 0};
    told.colours[4] = {0, 0, 0xAA};
    told.known = 1u << 0 | 1u << 4;
    auto indexed = [](int fg, int bg) {
        Look l;
        l.fg = fg;
        l.bg = bg;
        return l;
    };
    auto direct = [](Rgb fg, Rgb bg) {
        Look l;
        l.rgb = true;
        l.fg_rgb = fg;
        l.bg_rgb = bg;
        return l;
    };
    Look bold = indexed(0, 4);
    bold.bold = true;
    struct Case {
        const char* name;
        Look a;
        TerminalPalette a_told;
        Look b;
        TerminalPalette b_told;
        bool alike;
    };
    const Case cases[] = {
        {"black of the cube, black told", indexed(16, -1), {}, indexed(0, -1), told, true},
        {"blue of the cube, the adapter's blue told", indexed(19, -1), {}, indexed(4, -1), told, false},
        {"direct colours, the same told", direct({0, 0, 0}, {0, 0, 0xAA}), {}, indexed(0, 4), told, true},
        {"a colour not told", indexed(1, -1), {}, indexed(1, -1), told, true},
        {"a colour not told, a known one", indexed(1, -1), {}, indexed(16, -1), told, false},
        {"the terminal's own default", indexed(-1, -1), {}, indexed(-1, -1), told, true},
        {"default and black", indexed(-1, -1), {}, indexed(0, -1), told, false},
        {"bold too", indexed(0, 4), told, bold, told, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looks_alike(c.a, c.a_told, c.b, c.b_told), c.alike) << c.name;
}

}  // namespace
}  // namespace vyx::host
