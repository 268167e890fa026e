#include "render/text.h"

#include "pc/cp437.h"
#include "render/palette.h"

namespace vyx::render {

namespace {

bool blank_glyph(uint8_t c) { return c == 0x00 || c == ' ' || c == 0xFF; }

// The nearest of the 16 terminal colours to a palette entry: on the colour
// cards that is the entry itself; the monochrome levels map to grey, white
// (or green and bright green on the MDA) and black.
int basic_index(uint32_t rgb) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        uint32_t c = COLOUR_PALETTE[size_t(i)];
        long dr = long(c >> 16) - long(rgb >> 16), dg = long((c >> 8) & 0xFF) - long((rgb >> 8) & 0xFF),
             db = long(c & 0xFF) - long(rgb & 0xFF);
        long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

// ANSI numbers its colours red-green-blue from bit 0; the PC blue-green-red.
int ansi_order(int pc_colour) {
    int low = pc_colour & 7;
    return ((low & 1) << 2 | (low & 2) | (low & 4) >> 2) + (pc_colour & 8 ? 60 : 0);
}

void append_colour(std::string& out, bool foreground, uint32_t rgb, AnsiColours colours) {
    if (colours == AnsiColours::direct) {
        out += foreground ? ";38;2;" : ";48;2;";
        out += std::to_string(rgb >> 16) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' +
               std::to_string(rgb & 0xFF);
    } else {
        out += ';' + std::to_string((foreground ? 30 : 40) + ansi_order(basic_index(rgb)));
    }
}

}  // namespace

std::string plain_text(const Screen& screen) {
    std::string out;
    const pc::DisplayState& d = screen.display;
    if (!d.text) return out;
    for (int row = 0; row < d.rows; ++row) {
        int last = d.cols;
        while (last > 0 && blank_glyph(uint8_t(screen.cell(row, last - 1)))) --last;
        for (int col = 0; col < last; ++col)
            pc::append_utf8(out, pc::cp437_to_unicode(uint8_t(screen.cell(row, col))));
        out += '\n';
    }
    return out;
}

std::string ansi_text(const Screen& screen, AnsiColours colours) {
    std::string out;
    const pc::DisplayState& d = screen.display;
    if (!d.text) return out;
    for (int row = 0; row < d.rows; ++row) {
        Look last{};
        bool first = true;
        for (int col = 0; col < d.cols; ++col) {
            uint16_t cell = screen.cell(row, col);
            Look look = look_of(uint8_t(cell >> 8), screen.adapter, d.mode, d.blink);
            // Attributes that look the same (on a monochrome display, most
            // backgrounds) make one run.
            if (first || look.fg != last.fg || look.bg != last.bg || look.blinks != last.blinks ||
                look.underline != last.underline) {
                out += "\x1b[0";
                append_colour(out, true, look.fg, colours);
                append_colour(out, false, look.bg, colours);
                if (look.blinks) out += ";5";
                if (look.underline) out += ";4";
                out += 'm';
                last = look;
                first = false;
            }
            pc::append_utf8(out, pc::cp437_to_unicode(uint8_t(cell)));
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace vyx::render
