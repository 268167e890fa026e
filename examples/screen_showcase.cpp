// The screen layer on its own: powers on a headless VGA PC, draws the five
// frame styles, centred and formatted text in several colours, and a region
// scrolled up and down, then prints the screen as text.
//
//   ./screen_showcase          the screen as text
//   ./screen_showcase -a       each row followed by its attribute bytes
#include <cstdio>
#include <cstring>
#include <iterator>

#include <vyx/headless.h>  // the headless PC and the screen read back as text

using namespace vyx;

namespace {

struct Colour {
    int fg, bg;
};

void draw_frames() {
    static const char* names[] = {"double", "single", "dbl/sgl", "sgl/dbl", "blank"};
    constexpr Colour colours[] = {{14, 1}, {15, 2}, {11, 4}, {10, 5}, {0, 7}};
    static_assert(std::size(colours) == FRAME_STYLE_COUNT && std::size(names) == FRAME_STYLE_COUNT);
    for (int style = 0; style < FRAME_STYLE_COUNT; ++style) {
        int left = 2 + style * 16;
        set_frame_style(style);
        set_frame_colors(colours[style].fg, colours[style].bg);
        qfill(3, left, 7, left + 13, colours[style].fg, colours[style].bg, ' ');
        qbox(3, left, 7, left + 13);
        qprintf(4, left + 2, colours[style].fg, colours[style].bg, "style %d", style);
        qputs(5, left + 2, colours[style].fg, colours[style].bg, names[style]);
    }
    set_frame_style(0);
    set_frame_colors(7, 0);
}

void draw_text() {
    qputs(1, CENTER, 15, 1, " The VYX screen layer ");
    qprintf(9, CENTER, 14, 0, "%d columns, %s adapter class %d", video.columns,
            video.snow ? "snowy" : "snow-free", video.adapter);
    static const char* lines[] = {"Every line of a block", "is centred by its own length",
                                  "and written straight into video memory.", nullptr};
    qputs_block(11, CENTER, 10, 0, lines);
    qvputs(11, 2, 12, 0, "VERTICAL");
    qhline(15, 4, 8, 0, 0xC4, 74);
    qattr(11, 20, 0, 3, 12);  // a highlight laid over text already written
}

// A framed region of numbered lines, scrolled up three rows and down one.
void draw_scrolled_region() {
    set_frame_style(1);
    set_frame_colors(11, 0);
    qbox(16, 20, 24, 60);
    for (int i = 0; i < 7; ++i) qprintf(17 + i, 22, 7, 0, "line %d of the region", i + 1);
    qscroll(17, 21, 23, 59, 7, 1, -3);
    qscroll(17, 21, 23, 59, 7, 1, 1);
    qputs(24, CENTER, 11, 0, " up 3, down 1 ");
}

}  // namespace

int main(int argc, char** argv) {
    bool attributes = argc > 1 && std::strcmp(argv[1], "-a") == 0;
    testing::Session session(testing::machine(pc::Adapter::VGA));

    cls();
    set_cursor_shape(0, 0);
    draw_frames();
    draw_text();
    draw_scrolled_region();

    std::fputs(host::screen_text(attributes).c_str(), stdout);
    return 0;
}
