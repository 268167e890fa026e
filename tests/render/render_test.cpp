// The renderer against hand-checked cells: glyph dots in the card's colours,
// the ninth dot, blink phases, bright backgrounds, the monochrome attributes,
// the cursor, and each card's geometry.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pc/memory.h"
#include "render/font.h"
#include "render/palette.h"
#include "render/render.h"
#include "tests/pc/service_call.h"
#include "tests/support/session.h"

namespace vyx::render {
namespace {

using testing::int10;
using testing::machine;
using testing::Session;

// Puts a cell straight into the displayed page (page 0) at 0-based (row, col).
void put(int row, int col, uint8_t code, uint8_t attr) {
    pc::DisplayState d = pc::display_state();
    uint16_t segment = d.mode == 7 ? 0xB000 : 0xB800;
    pc::pokew({segment, uint16_t((row * d.cols + col) * 2)}, uint16_t(attr << 8 | code));
}

// One cell of the image as text: '#' where the pixel is `ink`, '.' where it
// is `paper`, '?' for anything else. Each dot is one character (the image's
// pixels are sampled once per dot).
std::string cell_picture(const Image& img, const Geometry& g, int row, int col, uint32_t ink,
                         uint32_t paper) {
    std::string out;
    for (int y = 0; y < g.cell_height; ++y) {
        for (int x = 0; x < g.cell_width; ++x) {
            uint32_t p = img.pixel((col * g.cell_width + x) * g.dot_width, row * g.cell_height + y);
            out += p == ink ? '#' : p == paper ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

constexpr uint32_t BLUE = 0x0000AA, YELLOW = 0xFFFF55, BLACK = 0, GREY = 0xAAAAAA,
                   BRIGHT_BLUE = 0x5555FF, WHITE = 0xFFFFFF;

TEST(Render, LetterOnVgaInTheCardsColoursWithABlankNinthDot) {
    Session pc(machine(pc::Adapter::VGA));
    int10(0x0100, 0, 0x2000);  // no cursor
    put(0, 1, 'A', 0x1E);
    Screen s = capture();
    Geometry g = geometry(s);
    EXPECT_EQ(cell_picture(render(s), g, 0, 1, YELLOW, BLUE),
              ".........\n"
              ".........\n"
              "...#.....\n"
              "..###....\n"
              ".##.##...\n"
              "##...##..\n"
              "##...##..\n"
              "#######..\n"
              "##...##..\n"
              "##...##..\n"
              "##...##..\n"
              "##...##..\n"
              ".........\n"
              ".........\n"
              ".........\n"
              ".........\n");
}

TEST(Render, NinthDotRepeatsTheEighthForLineDrawingCodesOnly) {
    Session pc(machine(pc::Adapter::VGA));
    struct Case {
        uint8_t code;
        bool ninth_lit;  // on the line where the glyph's eighth dot is lit
    };
    const Case cases[] = {{0xC4, true}, {0xCD, true}, {0xDB, true}, {0xC0, true},
                          {0xDF, true}, {0xB2, false}, {0xB1, false}, {'_', false}};
    int col = 0;
    for (const Case& c : cases) put(0, col++, c.code, 0x07);
    int10(0x0100, 0, 0x2000);
    Image img = render(capture());
    const Font& f = rom_font(FontKind::VGA_9x16);
    col = 0;
    for (const Case& c : cases) {
        int lit_lines = 0;
        for (int y = 0; y < 16; ++y) {
            bool eighth = f.rows[c.code][size_t(y)] & 0x0100;
            bool ninth = img.pixel(col * 9 + 8, y) == GREY;
            EXPECT_EQ(ninth, eighth && c.ninth_lit) << "code " << int(c.code) << " line " << y;
            lit_lines += eighth;
        }
        EXPECT_GT(lit_lines, 0) << "code " << int(c.code) << " has no eighth dot to test";
        ++col;
    }
}

// The fonts-pc conversions of the nine-dot fonts show each glyph as the
// card displayed it, ninth dot included: the renderer's cells must match
// them dot for dot, for every code.
TEST(Render, NineDotCellsMatchTheNineDotConversions) {
    struct Case {
        pc::Adapter adapter;
        FontKind kind;
        uint32_t ink;
    };
    for (const Case& c : {Case{pc::Adapter::VGA, FontKind::VGA_9x16, GREY},
                          Case{pc::Adapter::MDA, FontKind::MDA_9x14, MDA_GREEN.normal}}) {
        Session pc(machine(c.adapter));
        for (int code = 0; code < 256; ++code) put(code / 80, code % 80, uint8_t(code), 0x07);
        int10(0x0100, 0, 0x2000);
        Font file = rasterise_font(font_path(c.kind), rom_font(c.kind).height);
        Image img = render(capture());
        for (int code = 0; code < 256; ++code)
            for (int y = 0; y < file.height; ++y)
                for (int x = 0; x < 9; ++x)
                    ASSERT_EQ(img.pixel((code % 80) * 9 + x, (code / 80) * file.height + y) == c.ink,
                              file.dot(uint8_t(code), x, y))
                        << font_path(c.kind) << " code " << code << " dot " << x << "," << y;
    }
}

TEST(Render, BlinkingCellShowsItsForegroundInTheOnPhaseOnly) {
    Session pc(machine(pc::Adapter::VGA));
    int10(0x0100, 0, 0x2000);
    put(0, 0, 0xDB, 0x9E);  // blinking yellow on blue
    Screen s = capture();
    ASSERT_TRUE(s.display.blink);
    Geometry g = geometry(s);
    std::string solid, empty;
    for (int y = 0; y < 16; ++y) solid += "#########\n", empty += ".........\n";
    EXPECT_EQ(cell_picture(render(s, {.blink_on = true}), g, 0, 0, YELLOW, BLUE), solid);
    EXPECT_EQ(cell_picture(render(s, {.blink_on = false}), g, 0, 0, YELLOW, BLUE), empty);
}

TEST(Render, BrightBackgroundWhenTheCardDoesNotBlink) {
    Session pc(machine(pc::Adapter::VGA));
    int10(0x0100, 0, 0x2000);
    int10(0x1003, 0x0000);  // attribute bit 7: background intensity
    put(0, 0, 'A', 0x9E);
    Screen s = capture();
    ASSERT_FALSE(s.display.blink);
    for (bool phase : {true, false}) {
        Image img = render(s, {.blink_on = phase});
        EXPECT_EQ(img.pixel(0, 0), BRIGHT_BLUE);
        EXPECT_EQ(img.pixel(3, 2), YELLOW) << "phase " << phase;
    }
}

TEST(Render, CursorTakesItsShapeAndPlaceAndBlinks) {
    Session pc(machine(pc::Adapter::CGA));
    put(2, 3, ' ', 0x1E);
    int10(0x0200, 0, 0, 0x0203);  // row 2, column 3
    struct Case {
        uint16_t shape;  // start line high, end line low
        std::string lines;  // per cell line: '#' cursor, '.' not
    };
    const Case cases[] = {
        {0x0607, "......##"},
        {0x0007, "########"},
        {0x0601, "##....##"},  // start below end: the CGA draws a split block
        {0x2607, "........"},  // bit 5: no cursor
    };
    for (const Case& c : cases) {
        int10(0x0100, 0, c.shape);
        Screen s = capture();
        Geometry g = geometry(s);
        for (bool phase : {true, false}) {
            std::string expected;
            for (char l : c.lines) expected += std::string(8, phase ? l : '.') + "\n";
            EXPECT_EQ(cell_picture(render(s, {.cursor_on = phase}), g, 2, 3, YELLOW, BLUE), expected)
                << "shape " << std::hex << c.shape << " cursor phase " << phase;
        }
        EXPECT_EQ(cell_picture(render(s), g, 2, 4, GREY, BLACK),
                  cell_picture(render(s, {.cursor_on = false}), g, 2, 4, GREY, BLACK))
            << "the cursor stays in its cell";
    }
}

TEST(Render, MonochromeAttributesOnTheMda) {
    Session pc(machine(pc::Adapter::MDA));
    int10(0x0100, 0, 0x2000);
    const uint32_t N = MDA_GREEN.normal, I = MDA_GREEN.intense;
    struct Case {
        uint8_t attr;
        uint32_t ink, paper;
        bool underline;
    };
    const Case cases[] = {
        {0x07, N, BLACK, false}, {0x0F, I, BLACK, false}, {0x01, N, BLACK, true},
        {0x09, I, BLACK, true},  {0x70, BLACK, N, false}, {0x00, BLACK, BLACK, false},
        {0x17, N, BLACK, false},  // backgrounds other than 7 read as black
    };
    int col = 0;
    for (const Case& c : cases) put(0, col++, 'H', c.attr);
    Screen s = capture();
    Geometry g = geometry(s);
    ASSERT_EQ(g.cell_width, 9);
    ASSERT_EQ(g.cell_height, 14);
    Image img = render(s);
    col = 0;
    for (const Case& c : cases) {
        std::string picture = cell_picture(img, g, 0, col, c.ink, c.paper);
        EXPECT_EQ(picture.find('?'), std::string::npos) << "attr " << int(c.attr) << "\n" << picture;
        std::string bottom = picture.substr(picture.size() - 10);
        if (c.ink != c.paper) {
            EXPECT_EQ(bottom, c.underline ? "#########\n" : ".........\n") << "attr " << int(c.attr);
        }
        ++col;
    }
    // 'H' shows in the normal cell and not in the cell with nothing shown.
    EXPECT_NE(cell_picture(img, g, 0, 0, N, BLACK).find('#'), std::string::npos);
}

TEST(Render, EachCardsCellAndImageSize) {
    struct Case {
        pc::Adapter adapter;
        uint16_t mode;      // set with function 00h
        uint16_t font;      // function 11h subfunction loaded after, 0: none
        int cell_w, cell_h, dot_w, width, height;
    };
    const Case cases[] = {
        {pc::Adapter::MDA, 7, 0, 9, 14, 1, 720, 350},
        {pc::Adapter::CGA, 3, 0, 8, 8, 1, 640, 200},
        {pc::Adapter::CGA, 1, 0, 8, 8, 2, 640, 200},
        {pc::Adapter::EGA, 3, 0, 8, 14, 1, 640, 350},
        {pc::Adapter::EGA, 3, 0x1112, 8, 8, 1, 640, 344},
        {pc::Adapter::VGA, 3, 0, 9, 16, 1, 720, 400},
        {pc::Adapter::VGA, 3, 0x1112, 9, 8, 1, 720, 400},
        {pc::Adapter::VGA, 3, 0x1111, 9, 14, 1, 720, 392},
        {pc::Adapter::VGA, 1, 0, 9, 16, 2, 720, 400},
        {pc::Adapter::VGA, 7, 0, 9, 16, 1, 720, 400},
        {pc::Adapter::MCGA, 3, 0, 8, 16, 1, 640, 400},
    };
    for (const Case& c : cases) {
        Session pc(machine(c.adapter));
        int10(c.mode);
        if (c.font) int10(c.font, 0);
        Geometry g = geometry(capture());
        std::string what = std::string(pc::adapter_name(c.adapter)) + " mode " +
                           std::to_string(c.mode) + " font " + std::to_string(c.font);
        EXPECT_EQ(g.cell_width, c.cell_w) << what;
        EXPECT_EQ(g.cell_height, c.cell_h) << what;
        EXPECT_EQ(g.dot_width, c.dot_w) << what;
        EXPECT_EQ(g.width, c.width) << what;
        EXPECT_EQ(g.height, c.height) << what;
        Image img = render(capture());
        EXPECT_EQ(img.width, c.width) << what;
        EXPECT_EQ(img.rgb.size(), size_t(c.width) * c.height * 3) << what;
    }
}

TEST(Render, FortyColumnsDrawEveryDotTwice) {
    Session pc(machine(pc::Adapter::CGA));
    int10(0x0001);
    int10(0x0100, 0, 0x2000);
    put(0, 0, 0xDB, 0x0F);
    Image img = render(capture());
    for (int x = 0; x < 16; ++x) EXPECT_EQ(img.pixel(x, 3), WHITE) << x;
    EXPECT_EQ(img.pixel(16, 3), BLACK);
}

TEST(Render, GraphicsModeAndPoweredOffPc) {
    EXPECT_EQ(geometry(capture()).width, 0);
    EXPECT_TRUE(render(capture()).rgb.empty());
    Session pc(machine(pc::Adapter::VGA));
    put(0, 0, 0xDB, 0x0F);
    int10(0x0004);
    Image img = render(capture());
    ASSERT_GT(img.width, 0);
    for (uint8_t b : img.rgb) ASSERT_EQ(b, 0);
}

// A program may draw its last picture while it ends: from an exit routine,
// after it has drawn others on the same thread.
Screen at_exit_screen;
void render_at_exit() {
    Image img = render(at_exit_screen);
    std::_Exit(img.pixel(0, 3) == WHITE && img.pixel(16, 3) == BLACK ? 0 : 3);
}

TEST(Render, DrawsDuringExit) {
    EXPECT_EXIT(
        {
            Session pc(machine(pc::Adapter::VGA));
            int10(0x0100, 0, 0x2000);
            put(0, 0, 0xDB, 0x0F);
            at_exit_screen = capture();
            render(at_exit_screen);
            std::atexit(render_at_exit);
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Render, PhasesFollowTheCardsFrames) {
    // VGA: 70 frames a second; the cursor turns every 8 frames, blink every 16.
    uint64_t frame = pc::NS_PER_SECOND / 70 + 1;
    EXPECT_TRUE(phases_at(0, pc::Adapter::VGA).cursor_on);
    EXPECT_TRUE(phases_at(7 * frame, pc::Adapter::VGA).cursor_on);
    EXPECT_FALSE(phases_at(8 * frame, pc::Adapter::VGA).cursor_on);
    EXPECT_TRUE(phases_at(8 * frame, pc::Adapter::VGA).blink_on);
    EXPECT_FALSE(phases_at(16 * frame, pc::Adapter::VGA).blink_on);
    EXPECT_TRUE(phases_at(16 * frame, pc::Adapter::VGA).cursor_on);
    // The MDA's 50 Hz: 8 frames are 160 ms.
    EXPECT_TRUE(phases_at(159'000'000, pc::Adapter::MDA).cursor_on);
    EXPECT_FALSE(phases_at(161'000'000, pc::Adapter::MDA).cursor_on);
}

}  // namespace
}  // namespace vyx::render
