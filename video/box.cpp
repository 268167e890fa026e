// Box frames: the outer ring of a rectangle in one of five styles, drawn in
// the library-wide frame colours.
#include "video/box.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "video/qwrite.h"
#include "video/video.h"

namespace vyx {

namespace {

constexpr int STYLE_COUNT = FRAME_STYLE_COUNT;

// Code page 437 frame characters, indexed by style.
struct FrameCorners {
    uint8_t top_left, top_right, bottom_left, bottom_right;
};
constexpr std::array<FrameCorners, STYLE_COUNT> box_corners = {{
    {0xC9, 0xBB, 0xC8, 0xBC},  // 0 double lines       ╔ ╗ ╚ ╝
    {0xDA, 0xBF, 0xC0, 0xD9},  // 1 single lines       ┌ ┐ └ ┘
    {0xD5, 0xB8, 0xD4, 0xBE},  // 2 double across      ╒ ╕ ╘ ╛
    {0xD6, 0xB7, 0xD3, 0xBD},  // 3 double down        ╓ ╖ ╙ ╜
    {0x20, 0x20, 0x20, 0x20},  // 4 blank, frame colours only
}};
constexpr std::array<uint8_t, STYLE_COUNT> box_horiz = {0xCD, 0xC4, 0xCD, 0xC4, 0x20};
constexpr std::array<uint8_t, STYLE_COUNT> box_vert = {0xBA, 0xB3, 0xB3, 0xBA, 0x20};
static_assert(box_corners.size() == box_horiz.size() && box_horiz.size() == box_vert.size());

bool valid_style(int style) { return style >= 0 && style < STYLE_COUNT; }

// An edge of the frame, cut to the screen so that a frame reaching past an
// edge shows the part that is on the screen and never wraps to the next row.
void horizontal_edge(int row, int from, int to, int cols, int rows, int ch) {
    if (row < 1 || row > rows) return;
    from = std::max(from, 1);
    to = std::min(to, cols);
    if (to >= from) qhline(row, from, box_fg, box_bg, ch, to - from + 1);
}

void vertical_edge(int col, int from, int to, int cols, int rows, int ch) {
    if (col < 1 || col > cols) return;
    from = std::max(from, 1);
    to = std::min(to, rows);
    if (to >= from) qvline(from, col, box_fg, box_bg, ch, to - from + 1);
}

}  // namespace

int qbox(int top, int left, int bottom, int right) {
    if (!valid_style(box_style)) box_style = 0;
    int rows = 0, cols = 0;
    if (video_query(&rows, &cols) == 0) return 0;
    const FrameCorners& corner = box_corners[static_cast<size_t>(box_style)];
    int horiz = box_horiz[static_cast<size_t>(box_style)];
    int vert = box_vert[static_cast<size_t>(box_style)];

    qputc(top, left, box_fg, box_bg, corner.top_left);
    qputc(top, right, box_fg, box_bg, corner.top_right);
    qputc(bottom, left, box_fg, box_bg, corner.bottom_left);
    qputc(bottom, right, box_fg, box_bg, corner.bottom_right);
    // Edges run between the corners; computed wide so that no argument,
    // however far off the screen, overflows.
    auto inner = [](int from) { return from == INT_MAX ? from : from + 1; };
    auto before = [](int to) { return to == INT_MIN ? to : to - 1; };
    horizontal_edge(top, inner(left), before(right), cols, rows, horiz);
    horizontal_edge(bottom, inner(left), before(right), cols, rows, horiz);
    vertical_edge(left, inner(top), before(bottom), cols, rows, vert);
    vertical_edge(right, inner(top), before(bottom), cols, rows, vert);
    return 1;
}

void set_frame_colors(int fg, int bg) {
    box_fg = fg & 0x0F;
    box_bg = bg & 0x0F;
}

void set_frame_style(int style) {
    if (valid_style(style)) box_style = style;
}

}  // namespace vyx
