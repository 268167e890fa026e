// Screenshots as files and text: PNGs that libpng reads back to the rendered
// pixels, errors that name the file, and the plain and ANSI text forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "host/screen.h"
#include "render/png.h"
#include "render/render.h"
#include "render/text.h"
#include "tests/pc/service_call.h"
#include "tests/support/folder_test.h"
#include "tests/support/session.h"

namespace vyx::render {
namespace {

using testing::machine;
using testing::Session;
using testing::TempFolder;

// Needs a live Session, since it draws on that session's screen. It mixes a filled box, a frame, a
// code page 437 symbol and a blinking line, so the tests that use it cover colours, line drawing
// and attribute bit 7 together.
void draw_sample() {
    cls();
    set_frame_style(0);
    set_frame_colors(14, 1);
    qfill(2, 3, 6, 30, 14, 1, ' ');
    qbox(2, 3, 6, 30);
    qputs(4, 5, 15, 1, "Hello \x03 world");
    // Background 12 has its high bit set, so the attribute comes out as 12 * 16 + 14 = 0xCE.
    qputs(8, 1, 0x0E, 0x0C, "blinks");  // bit 7 of the attribute set
}

TEST(Png, FileReadsBackToTheRenderedPixels) {
    for (pc::Adapter a : {pc::Adapter::VGA, pc::Adapter::CGA, pc::Adapter::MDA}) {
        Session pc(machine(a));
        draw_sample();
        // Rendered once and kept, so the file round trip and the in-memory one below are held to
        // the same pixels.
        Image rendered = render_current();
        TempFolder folder("render");
        std::string path = folder.file("screen.png");
        write_png(rendered, path);
        Image back = read_png(path);
        EXPECT_EQ(back.width, rendered.width);
        EXPECT_EQ(back.height, rendered.height);
        EXPECT_TRUE(back == rendered) << pc::adapter_name(a);
        EXPECT_TRUE(decode_png(encode_png(rendered)) == rendered);
    }
}

TEST(Png, ManyColouredImageRoundTripsAsRgb) {
    Image img;
    img.width = 40;
    img.height = 20;
    // Pixel i gets the bytes 3i, 4i + 1 and 5i + 2, each modulo 256; pixel 100 is 44, 145, 246.
    // The channels differ, so swapped ones would show.
    for (int i = 0; i < img.width * img.height; ++i)
        for (int k = 0; k < 3; ++k) img.rgb.push_back(uint8_t(i * (k + 3) + k));
    EXPECT_TRUE(decode_png(encode_png(img)) == img);
    Image two = img;  // and a two-colour one, packed at one bit a pixel
    // i / 3 is the pixel number, so a pixel's three bytes agree. Every seventh pixel is white, and
    // as 40 is no multiple of 7 the pattern shifts from row to row.
    for (size_t i = 0; i < two.rgb.size(); ++i) two.rgb[i] = (i / 3) % 7 == 0 ? 0xFF : 0x00;
    EXPECT_TRUE(decode_png(encode_png(two)) == two);
}

TEST(Png, ErrorsNameTheFile) {
    Session pc(machine(pc::Adapter::VGA));
    Image img = render_current();
    std::string bad_dir = "/nonexistent-folder/shot.png";
    try {
        write_png(img, bad_dir);
        FAIL() << "no error";
    } catch (const PngError& e) {
        EXPECT_NE(std::string(e.what()).find(bad_dir), std::string::npos) << e.what();
    }
    TempFolder folder("render");
    std::string garbage = folder.file("garbage.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // read_png opens it.
    std::ofstream(garbage) << "not a png at all";
    try {
        read_png(garbage);
        FAIL() << "no error";
    } catch (const PngError& e) {
        EXPECT_NE(std::string(e.what()).find(garbage), std::string::npos) << e.what();
    }
    // A PNG cut short is an error too, not a half-read image.
    std::vector<uint8_t> bytes = encode_png(img);
    // The half that is kept still begins like a real PNG, unlike the garbage file above.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(decode_png(bytes), PngError);
    EXPECT_THROW(encode_png(Image{}), PngError);
}

TEST(Text, PlainTextIsTheScreenAsTheHostReadsIt) {
    Session pc(machine(pc::Adapter::VGA));
    draw_sample();
    std::string text = plain_text(capture());
    // Two separate routes to the same screen, the captured cells and the host's own reading, must
    // agree byte for byte.
    EXPECT_EQ(text, host::screen_text());
    EXPECT_NE(text.find("Hello \u2665 world"), std::string::npos);
    EXPECT_NE(text.find("\u2554"), std::string::npos);  // the double frame's corner
}

TEST(Text, AnsiTextColoursEachRunOnce) {
    Session pc(machine(pc::Adapter::VGA));
    cls();
    qputs(1, 1, 14, 1, "Hi");
    qputs(1, 3, 0x0F, 0x0C, "!");  // bright white on red, blinking
    Screen s = capture();
    s.display.rows = 1;  // the first row is enough
    s.display.cols = 4;
    // The copy is needed because a vector may not be assigned from its own elements.
    std::vector<uint16_t> first_row(s.cells.begin(), s.cells.begin() + 80);
    s.cells.assign(first_row.begin(), first_row.begin() + 4);
    // Each run starts with a reset, so the blink of "!" does not leak into the blank after it.
    EXPECT_EQ(ansi_text(s),
              "\x1b[0;38;2;255;255;85;48;2;0;0;170mHi"
              "\x1b[0;38;2;255;255;255;48;2;170;0;0;5m!"
              "\x1b[0;38;2;170;170;170;48;2;0;0;0m \x1b[0m\n");
    // The card's blue is 1 and red 4, ANSI's the reverse: background 1 becomes 44, and 0xCF, whose
    // bit 7 means blink, gives 41 with 5.
    EXPECT_EQ(ansi_text(s, AnsiColours::basic),
              "\x1b[0;93;44mHi\x1b[0;97;41;5m!\x1b[0;37;40m \x1b[0m\n");
    s.display.blink = false;  // bit 7 brightens the background instead
    EXPECT_EQ(ansi_text(s, AnsiColours::basic),
              "\x1b[0;93;44mHi\x1b[0;97;101m!\x1b[0;37;40m \x1b[0m\n");
}

TEST(Text, MonochromeUnderlineAndReverseInAnsi) {
    Session pc(machine(pc::Adapter::MDA));
    Screen s = capture();
    s.display.rows = 1;
    s.display.cols = 2;
    // The low byte is the character and the high byte the attribute: 0x0141 is 0x41 with attribute
    // 0x01.
    s.cells = {0x0141, 0x7042};  // 'A' underlined, 'B' reversed
    EXPECT_EQ(ansi_text(s, AnsiColours::basic), "\x1b[0;32;40;4mA\x1b[0;30;42mB\x1b[0m\n");
}

}  // namespace
}  // namespace vyx::render
