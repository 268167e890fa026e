// How an attribute byte looks on a given terminal: the adapter's own colours
// where the terminal can show them (256 colours or direct colour), the
// terminal's own 8 or 16 colours, or, on a terminal without colour, bold,
// reverse, underline and normal chosen from the colours' brightness. Pure
// functions of the setting, so the display builds a table of 256 looks once
// per setting and tests can read it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace vyx::host {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colours a terminal is drawn in.
enum class ColourMode {
    MONO,     // no colour: attributes only
    EIGHT,    // the terminal's 8 colours, bold for the bright foregrounds
    SIXTEEN,  // the terminal's 16 colours
    INDEXED,  // the adapter's palette through the nearest of 256 colours
    DIRECT,   // the adapter's palette exactly, as 24-bit colour
};

// What the terminal says of itself: its terminfo colour count (-1 when it
// has none or cannot set a foreground), whether terminfo announces direct
// colour, and the COLORTERM and VYX_PALETTE settings (null when unset).
// VYX_PALETTE: "terminal" keeps the terminal's own 16 (or 8) colours,
// "256" and "direct" ask for that form of the adapter's palette, "mono" for
// attributes only; unset, empty or anything else, the best the terminal has.
ColourMode choose_colour_mode(int colours, bool direct_in_terminfo, const char* colorterm,
                              const char* setting);
std::string_view colour_mode_name(ColourMode mode);

// What the emulated screen is: a colour text mode, a black-and-white one
// (modes 0 and 2, shown in greys), the monochrome adapter's (green shades)
// or the monochrome mode of another card (mode 7, grey shades). Both
// monochrome kinds have the monochrome adapter's attributes.
enum class ScreenKind { COLOUR, GREY, MDA, MONOCHROME };
ScreenKind screen_kind(uint8_t bios_mode, bool mda);

// The adapter's 16 text colours (CGA, EGA and VGA alike, brown included).
extern const std::array<Rgb, 16> ADAPTER_PALETTE;
// A monochrome display's three shades: off, normal, bright.
extern const std::array<Rgb, 3> MDA_SHADES;
extern const std::array<Rgb, 3> MONOCHROME_SHADES;

// Brightness of a colour, 0 (black) to 1000 (white).
int luminance(Rgb c);
// The nearest of the 256-colour terminal's colours 16-255 (the 6 x 6 x 6 cube
// and the grey ramp, which themes leave alone).
int nearest_256(Rgb c);

// What the terminal has said of its own colours 0-15 (its answers to
// OSC 4): a bit per colour it told, and those colours.
struct TerminalPalette {
    std::array<Rgb, 16> colours{};
    uint16_t known = 0;
    bool operator==(const TerminalPalette&) const = default;
};
// The terminal colour (0-15) that the terminal has said is exactly `c`, the
// lowest if several are; -1 if none is.
int terminal_colour_showing(Rgb c, const TerminalPalette& palette);
// A colour as a terminal answers OSC 4 with it: "rgb:R/G/B" with 1 to 4 hex
// digits a component (xterm's 16-bit form "rgb:aaaa/0000/0000" the usual),
// scaled to 8 bits; false for anything else.
bool parse_colour_answer(std::string_view text, Rgb& colour);

// A cell's look on the terminal. Colours are terminal colour numbers
// (`fg`, `bg`; -1: none set) or, in DIRECT mode where that one is -1,
// `fg_rgb`/`bg_rgb`. In INDEXED and DIRECT mode an adapter colour that the
// terminal has said one of its 16 colours is (`LookSetting::terminal`) is
// that colour's number (`terminal` of look_of): the shortest form that
// shows it exactly.
struct Look {
    bool bold = false, underline = false, blink = false, reverse = false;
    bool blank = false;  // the adapter shows no glyph: drawn as a space
    int fg = -1, bg = -1;
    Rgb fg_rgb, bg_rgb;
    bool rgb = false;
    bool operator==(const Look&) const = default;
};

struct LookSetting {
    ColourMode colours = ColourMode::SIXTEEN;
    ScreenKind kind = ScreenKind::COLOUR;
    bool blink = true;  // attribute bit 7 blinks (else: bright background)
    bool operator==(const LookSetting&) const = default;
};

// `terminal`: what the terminal has said of its own colours.
Look look_of(uint8_t attribute, const LookSetting& setting, const TerminalPalette& terminal = {});

// The colour the 256-colour terminal shows for its colour 16-255.
Rgb rgb_of_256(int index);
// Whether two looks show the same on the terminal: the same attributes, and
// each colour the same, named alike or known to be the same colour (a colour
// of the cube or the grey ramp, a direct colour, or one of the terminal's 16
// that `a_terminal` or `b_terminal` has told).
bool looks_alike(const Look& a, const TerminalPalette& a_terminal, const Look& b,
                 const TerminalPalette& b_terminal);

}  // namespace vyx::host
