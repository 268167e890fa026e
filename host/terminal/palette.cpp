#include "host/terminal/palette.h"

#include "render/palette.h"

#include <cstdlib>
#include <cstring>

namespace vyx::host {

namespace {

// The PC's colour numbers (blue is 1, red 4) as the terminal's (red is 1, blue 4).
constexpr int TERMINAL_COLOUR[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

bool is(const char* s, const char* word) { return s != nullptr && std::strcmp(s, word) == 0; }

// The 256-colour terminal's cube levels.
constexpr int CUBE[6] = {0, 95, 135, 175, 215, 255};

constexpr int magnitude(int v) { return v < 0 ? -v : v; }

constexpr int nearest_level(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (magnitude(CUBE[i] - v) < magnitude(CUBE[best] - v)) best = i;
    return best;
}

constexpr int distance(Rgb a, int r, int g, int b) {
    const int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

Rgb grey_of(Rgb c) {
    const auto v = static_cast<uint8_t>((luminance(c) * 255 + 500) / 1000);
    return {v, v, v};
}

// A terminal without colour. The background's brightness picks the paper,
// from black to light: normal, underlined, reversed and underlined,
// reversed; a bright foreground is bold. Two attributes whose backgrounds
// differ in brightness class, or whose foregrounds differ in intensity,
// therefore never look alike: a highlight bar stands out from the items
// around it, a window in any colour from a black backdrop.
Look brightness_look(int fg, Rgb fg_colour, Rgb bg_colour) {
    Look l;
    const int paper = luminance(bg_colour);
    if (paper >= 560) {
        l.reverse = true;
    } else if (paper >= 250) {
        l.reverse = true;
        l.underline = true;
    } else if (paper >= 40) {
        l.underline = true;
    }
    l.bold = fg & 8;
    // Text in the colour of its own background is not seen on the adapter.
    l.blank = fg_colour == bg_colour;
    return l;
}

// A colour of `l` (fg_rgb, bg_rgb) that the terminal has said one of its
// 16 is: that one's number, which shows it exactly in fewer bytes than the
// 256-colour or direct form.
void exact_where_known(Look& l, const TerminalPalette& terminal);

}  // namespace

namespace {

constexpr Rgb rgb(uint32_t c) {
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

constexpr std::array<Rgb, 16> adapter_palette() {
    std::array<Rgb, 16> p{};
    for (size_t i = 0; i < 16; ++i) p[i] = rgb(render::COLOUR_PALETTE[i]);
    return p;
}

}  // namespace

// The same colours as the screenshots, so the terminal and a picture agree.
const std::array<Rgb, 16> ADAPTER_PALETTE = adapter_palette();
const std::array<Rgb, 3> MDA_SHADES = {
    {rgb(0), rgb(render::MDA_GREEN.normal), rgb(render::MDA_GREEN.intense)}};
const std::array<Rgb, 3> MONOCHROME_SHADES = {
    {rgb(0), rgb(render::VGA_GREY.normal), rgb(render::VGA_GREY.intense)}};

ColourMode choose_colour_mode(int colours, bool direct_in_terminfo, const char* colorterm,
                              const char* setting) {
    if (colours < 8 || is(setting, "mono")) return ColourMode::MONO;
    const ColourMode own = colours >= 16 ? ColourMode::SIXTEEN : ColourMode::EIGHT;
    if (is(setting, "terminal")) return own;
    if (is(setting, "direct")) return ColourMode::DIRECT;
    if (is(setting, "256")) return ColourMode::INDEXED;
    if (direct_in_terminfo || colours >= 0x1000000 || is(colorterm, "truecolor") ||
        is(colorterm, "24bit"))
        return ColourMode::DIRECT;
    if (colours >= 256) return ColourMode::INDEXED;
    return own;
}

std::string_view colour_mode_name(ColourMode mode) {
    switch (mode) {
        case ColourMode::MONO: return "mono";
        case ColourMode::EIGHT: return "8";
        case ColourMode::SIXTEEN: return "16";
        case ColourMode::INDEXED: return "256";
        case ColourMode::DIRECT: return "direct";
    }
    return "?";
}

ScreenKind screen_kind(uint8_t bios_mode, bool mda) {
    if (mda) return ScreenKind::MDA;
    if (bios_mode == 7) return ScreenKind::MONOCHROME;
    if (bios_mode == 0 || bios_mode == 2) return ScreenKind::GREY;
    return ScreenKind::COLOUR;
}

namespace {

void exact_where_known(Look& l, const TerminalPalette& terminal) {
    if (terminal.known == 0) return;
    if (int k = terminal_colour_showing(l.fg_rgb, terminal); k >= 0) l.fg = k;
    if (int k = terminal_colour_showing(l.bg_rgb, terminal); k >= 0) l.bg = k;
}

}  // namespace

int terminal_colour_showing(Rgb c, const TerminalPalette& palette) {
    for (int k = 0; k < 16; ++k)
        if ((palette.known >> k & 1) && palette.colours[static_cast<size_t>(k)] == c) return k;
    return -1;
}

bool parse_colour_answer(std::string_view text, Rgb& colour) {
    if (text.substr(0, 4) != "rgb:") return false;
    text.remove_prefix(4);
    uint8_t parts[3];
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find('/') : text.size();
        if (end == std::string_view::npos || end == 0 || end > 4) return false;
        unsigned v = 0;
        for (size_t k = 0; k < end; ++k) {
            const char h = text[k];
            const int d = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        // To 8 bits, rounded: "f" and "ffff" are both 255, "8080" is 128.
        const unsigned top = (1u << (4 * end)) - 1;
        parts[i] = static_cast<uint8_t>((v * 255 + top / 2) / top);
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    colour = {parts[0], parts[1], parts[2]};
    return true;
}

Rgb rgb_of_256(int index) {
    if (index >= 232) {
        const auto v = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    const int k = index - 16;
    return {static_cast<uint8_t>(CUBE[k / 36]), static_cast<uint8_t>(CUBE[k / 6 % 6]),
            static_cast<uint8_t>(CUBE[k % 6])};
}

namespace {

// One colour of a look as the terminal shows it.
struct Shown {
    enum Kind { UNSET, KNOWN, TERMINALS } kind;
    Rgb rgb;
    int index;
    bool operator==(const Shown& o) const {
        return kind == o.kind && (kind == UNSET || (kind == KNOWN ? rgb == o.rgb : index == o.index));
    }
};

Shown shown(int index, bool rgb, Rgb colour, const TerminalPalette& terminal) {
    if (index < 0) return rgb ? Shown{Shown::KNOWN, colour, -1} : Shown{Shown::UNSET, {}, -1};
    if (index >= 16) return {Shown::KNOWN, rgb_of_256(index), index};
    if (terminal.known >> index & 1) return {Shown::KNOWN, terminal.colours[static_cast<size_t>(index)], index};
    return {Shown::TERMINALS, {}, index};
}

}  // namespace

bool looks_alike(const Look& a, const TerminalPalette& a_terminal, const Look& b,
                 const TerminalPalette& b_terminal) {
    return a.bold == b.bold && a.underline == b.underline && a.blink == b.blink &&
           a.reverse == b.reverse && a.blank == b.blank &&
           shown(a.fg, a.rgb, a.fg_rgb, a_terminal) == shown(b.fg, b.rgb, b.fg_rgb, b_terminal) &&
           shown(a.bg, a.rgb, a.bg_rgb, a_terminal) == shown(b.bg, b.rgb, b.bg_rgb, b_terminal);
}

int luminance(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 255; }

namespace {

constexpr int nearest_of(Rgb c) {
    const int r = nearest_level(c.r), g = nearest_level(c.g), b = nearest_level(c.b);
    int best = 16 + 36 * r + 6 * g + b;
    int best_distance = distance(c, CUBE[r], CUBE[g], CUBE[b]);
    for (int i = 0; i < 24; ++i) {
        const int v = 8 + 10 * i;
        if (int d = distance(c, v, v, v); d < best_distance) {
            best = 232 + i;
            best_distance = d;
        }
    }
    return best;
}

// The adapter's colours' nearest, worked out when the program is built (the
// search costs a thousand instructions a colour, and a table of looks asks
// for 512 of them).
constexpr std::array<int, 16> NEAREST_ADAPTER_COLOUR = [] {
    std::array<int, 16> nearest{};
    for (size_t i = 0; i < 16; ++i) nearest[i] = nearest_of(rgb(render::COLOUR_PALETTE[i]));
    return nearest;
}();

}  // namespace

int nearest_256(Rgb c) {
    for (size_t i = 0; i < 16; ++i)
        if (ADAPTER_PALETTE[i] == c) return NEAREST_ADAPTER_COLOUR[i];
    return nearest_of(c);
}

Look look_of(uint8_t a, const LookSetting& s, const TerminalPalette& terminal) {
    Look l;
    if (s.kind == ScreenKind::MDA || s.kind == ScreenKind::MONOCHROME) {
        // The monochrome adapter: underline (foreground 1), bright (bit 3),
        // reverse (70h), nothing shown (00h, 08h, 80h, 88h), blink (bit 7).
        const bool reverse = (a & 0x77) == 0x70;
        l.blank = (a & 0x77) == 0;
        const bool bright = (a & 0x08) && !reverse && !l.blank;
        l.underline = !reverse && (a & 0x07) == 0x01;
        l.blink = s.blink && (a & 0x80);
        switch (s.colours) {
            case ColourMode::MONO:
            case ColourMode::EIGHT:
            case ColourMode::SIXTEEN:
                l.reverse = reverse;
                l.bold = bright;
                if (s.colours != ColourMode::MONO) l.fg = 7, l.bg = 0;
                break;
            case ColourMode::INDEXED:
            case ColourMode::DIRECT: {
                const auto& shades = s.kind == ScreenKind::MDA ? MDA_SHADES : MONOCHROME_SHADES;
                const Rgb glow = shades[bright ? 2 : 1], dark = shades[0];
                l.fg_rgb = reverse ? dark : glow;
                l.bg_rgb = reverse ? glow : dark;
                l.rgb = s.colours == ColourMode::DIRECT;
                if (!l.rgb) l.fg = nearest_256(l.fg_rgb), l.bg = nearest_256(l.bg_rgb);
                exact_where_known(l, terminal);
                break;
            }
        }
        if (!l.rgb) l.fg_rgb = l.bg_rgb = {};
        return l;
    }

    int fg = a & 0x0F, bg = a >> 4;
    if (s.blink) {
        l.blink = bg & 8;
        bg &= 7;
    }
    Rgb fg_colour = ADAPTER_PALETTE[fg], bg_colour = ADAPTER_PALETTE[bg];
    if (s.kind == ScreenKind::GREY) {
        fg_colour = grey_of(fg_colour);
        bg_colour = grey_of(bg_colour);
    }
    switch (s.colours) {
        case ColourMode::MONO: {
            const bool blink = l.blink;
            l = brightness_look(fg, fg_colour, bg_colour);
            l.blink = blink;
            break;
        }
        case ColourMode::EIGHT:
            l.fg = TERMINAL_COLOUR[fg & 7];
            l.bg = TERMINAL_COLOUR[bg & 7];
            l.bold = fg & 8;
            break;
        case ColourMode::SIXTEEN:
            l.fg = TERMINAL_COLOUR[fg];
            l.bg = TERMINAL_COLOUR[bg];
            break;
        case ColourMode::INDEXED:
            l.fg = nearest_256(fg_colour);
            l.bg = nearest_256(bg_colour);
            l.fg_rgb = fg_colour;
            l.bg_rgb = bg_colour;
            exact_where_known(l, terminal);
            l.fg_rgb = l.bg_rgb = {};
            break;
        case ColourMode::DIRECT:
            l.rgb = true;
            l.fg_rgb = fg_colour;
            l.bg_rgb = bg_colour;
            exact_where_known(l, terminal);
            break;
    }
    return l;
}

}  // namespace vyx::host
