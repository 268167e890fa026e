#include "render/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "pc/video_tables.h"
#include "render/font.h"
#include "render/palette.h"

namespace vyx::render {

// ---------------------------------------------------------------- capture and phases

Screen capture() {
    Screen s;
    s.display = pc::display_state();
    if (!pc::powered()) return s;
    s.adapter = pc::config().adapter;
    if (!s.display.text) return s;
    const uint8_t* memory = pc::video_memory();
    uint32_t size = pc::video_size();
    s.cells.assign(size_t(s.display.rows) * s.display.cols, 0);
    for (size_t i = 0; i < s.cells.size(); ++i) {
        uint32_t at = s.display.start + uint32_t(i * 2);
        // Cells past the end of the card's memory read as 0, as host/screen.h does.
        if (at + 1 < size) s.cells[i] = uint16_t(memory[at] | memory[at + 1] << 8);
    }
    return s;
}

Phases phases_at(uint64_t time_ns, pc::Adapter adapter) {
    uint64_t frame = time_ns / pc::video::adapter_info(adapter).frame_ns;
    return {.blink_on = (frame / 16) % 2 == 0, .cursor_on = (frame / 8) % 2 == 0};
}

// ---------------------------------------------------------------- geometry

namespace {

bool nine_dots(pc::Adapter a) { return a == pc::Adapter::MDA || a == pc::Adapter::VGA; }

FontKind font_for(pc::Adapter a, int cell_height) {
    if (cell_height <= 8) return FontKind::CGA_8x8;
    if (cell_height <= 14) return a == pc::Adapter::MDA ? FontKind::MDA_9x14 : FontKind::EGA_8x14;
    return a == pc::Adapter::VGA ? FontKind::VGA_9x16 : FontKind::VGA_8x16;
}

}  // namespace

Geometry geometry(const Screen& screen) {
    Geometry g;
    const pc::DisplayState& d = screen.display;
    if (d.cols <= 0 || d.rows <= 0) return g;
    g.columns = d.cols;
    g.rows = d.rows;
    g.cell_width = d.text && nine_dots(screen.adapter) ? 9 : 8;
    // The cards' cells are 8 to 16 lines; a font taller than the glyph store
    // is drawn in its top 16.
    g.cell_height = d.char_height > 0 ? std::min(d.char_height, int(MAX_GLYPH_HEIGHT)) : 8;
    g.dot_width = d.cols <= 40 ? 2 : 1;
    g.width = g.columns * g.cell_width * g.dot_width;
    g.height = g.rows * g.cell_height;
    return g;
}

// ---------------------------------------------------------------- drawing

namespace {

// The dots of one scan line of a cell: bit 15 the leftmost, `cell_width` used.
// The ninth dot repeats the eighth for the line-drawing codes only, so their
// horizontal strokes join across cells while letters keep a gap.
inline uint16_t cell_dots(const Font& font, uint8_t code, int line, bool ninth) {
    uint16_t row = line < font.height ? font.rows[code][line] & 0xFF00 : 0;
    if (ninth && code >= 0xC0 && code <= 0xDF && (row & 0x0100)) row |= 0x0080;
    return row;
}

// Whether scan `line` of a cell holds the cursor drawn from `start` to `end`.
// A start below the end (only drawn at all by the MDA and CGA) wraps round:
// lines 0..end and start..bottom.
inline bool cursor_line(int line, int start, int end) {
    return start <= end ? line >= start && line <= end : line <= end || line >= start;
}

struct Rgb {
    uint8_t r, g, b;
};
inline Rgb rgb(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; }

// The pixels of every four-dot group in one attribute's two colours, at
// one or two pixels per dot: a scan line of a cell is then two or three
// copies, whatever its dots (text is too irregular for per-dot branches).
struct DotGroups {
    uint8_t px[16][4 * 2 * 3];
    void build(const Rgb colours[2], int dot_width) {
        for (int n = 0; n < 16; ++n) {
            uint8_t* p = px[n];
            for (int x = 0; x < 4; ++x) {
                const Rgb& c = colours[(n >> (3 - x)) & 1];
                for (int rep = 0; rep < dot_width; ++rep, p += 3) p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
        }
    }
};

// Writes the scan lines of a cell: `dots` from bit 15, 8 or 9 of them. The
// sizes are constants so that the copies compile to a few moves.
template <int DOT_WIDTH, bool NINTH>
inline void put_lines(uint8_t* p, size_t stride, const uint16_t* dots, int lines, const DotGroups& g) {
    constexpr size_t GROUP = 4 * DOT_WIDTH * 3;
    for (int line = 0; line < lines; ++line, p += stride) {
        std::memcpy(p, g.px[dots[line] >> 12], GROUP);
        std::memcpy(p + GROUP, g.px[(dots[line] >> 8) & 15], GROUP);
        if constexpr (NINTH) std::memcpy(p + 2 * GROUP, g.px[(dots[line] >> 4) & 8], GROUP / 4);
    }
}

using PutLines = void (*)(uint8_t*, size_t, const uint16_t*, int, const DotGroups&);

}  // namespace

void render(const Screen& screen, const Phases& phases, Image& out) {
    Geometry g = geometry(screen);
    out.width = g.width;
    out.height = g.height;
    const pc::DisplayState& d = screen.display;
    size_t bytes = size_t(g.width) * g.height * 3;
    if (!d.text || screen.cells.size() < size_t(d.rows) * d.cols) {
        out.rgb.assign(bytes, 0);
        return;
    }
    // Every pixel of a text screen is written below.
    out.rgb.resize(bytes);

    const Font& font = rom_font(font_for(screen.adapter, g.cell_height));
    const bool ninth = g.cell_width == 9;
    const bool mono = d.mode == 7;
    const int underline_line = g.cell_height - 1;
    const bool cursor_drawn = d.cursor_visible && phases.cursor_on;
    const int cursor_start = d.cursor_start & 0x1F, cursor_end = d.cursor_end & 0x1F;
    const size_t stride = size_t(g.width) * 3;
    const int cell_px = g.cell_width * g.dot_width;
    const uint32_t mono_cursor =
        screen.adapter == pc::Adapter::MDA ? MDA_GREEN.normal : VGA_GREY.normal;

    // Looks per attribute, worked out once per frame.
    Look looks[256];
    for (int a = 0; a < 256; ++a) looks[a] = look_of(uint8_t(a), screen.adapter, d.mode, d.blink);

    // Dot groups per attribute, built the first time the frame uses it. They
    // are the call's own (left unset until built: no clearing), so that a
    // picture may be drawn from any thread, and during exit too.
    std::unique_ptr<DotGroups[]> groups(new DotGroups[256]);
    std::array<bool, 256> built{};
    const PutLines put = g.dot_width == 1 ? (ninth ? put_lines<1, true> : put_lines<1, false>)
                                          : (ninth ? put_lines<2, true> : put_lines<2, false>);

    for (int row = 0; row < g.rows; ++row) {
        for (int col = 0; col < g.columns; ++col) {
            uint16_t cell = screen.cell(row, col);
            uint8_t code = uint8_t(cell), attr = uint8_t(cell >> 8);
            const Look& look = looks[attr];
            if (!built[attr]) {
                const Rgb colours[2] = {rgb(look.bg), rgb(look.fg)};
                groups[attr].build(colours, g.dot_width);
                built[attr] = true;
            }
            const DotGroups& dot_groups = groups[attr];
            bool shown = !look.blinks || phases.blink_on;
            bool has_cursor = cursor_drawn && row == d.cursor_row && col == d.cursor_col;
            uint8_t* origin = &out.rgb[size_t(row) * g.cell_height * stride + size_t(col) * cell_px * 3];
            uint16_t dots[MAX_GLYPH_HEIGHT] = {};
            if (shown) {
                for (int line = 0; line < g.cell_height; ++line) dots[line] = cell_dots(font, code, line, ninth);
                if (look.underline) dots[underline_line] = 0xFF80;
            }
            put(origin, stride, dots, g.cell_height, dot_groups);
            if (has_cursor) {
                // The cursor takes the cell's foreground colour; on a
                // monochrome display it is never darker than the normal level.
                Rgb c = rgb(mono && look.fg == 0 ? mono_cursor : look.fg);
                for (int line = 0; line < g.cell_height; ++line) {
                    if (!cursor_line(line, cursor_start, cursor_end)) continue;
                    uint8_t* p = origin + size_t(line) * stride;
                    for (int x = 0; x < cell_px; ++x, p += 3) p[0] = c.r, p[1] = c.g, p[2] = c.b;
                }
            }
        }
    }
}

Image render(const Screen& screen, const Phases& phases) {
    Image image;
    render(screen, phases, image);
    return image;
}

Image render_current(const Phases& phases) { return render(capture(), phases); }

bool fonts_available(std::string* why) {
    try {
        for (FontKind k : {FontKind::CGA_8x8, FontKind::EGA_8x14, FontKind::VGA_8x16,
                           FontKind::VGA_9x16, FontKind::MDA_9x14})
            rom_font(k);
        return true;
    } catch (const FontError& e) {
        if (why) *why = e.what();
        return false;
    }
}

}  // namespace vyx::render
