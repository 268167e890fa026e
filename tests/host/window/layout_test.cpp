// The picture's place in the window and the cell under a window point.
#include "host/window/layout.h"

#include <gtest/gtest.h>

namespace vyx::host {
namespace {

TEST(WindowLayout, WholeFactorsCentredInTheWindow) {
    struct Case {
        int ww, wh, iw, ih;
        Aspect aspect;
        Layout expected;
    };
    // clang-format off
    const Case cases[] = {
        {720, 400, 720, 400, Aspect::SQUARE, {{0, 0, 720, 400}, 1}},
        {1440, 800, 720, 400, Aspect::SQUARE, {{0, 0, 1440, 800}, 2}},
        {1439, 800, 720, 400, Aspect::SQUARE, {{359, 200, 720, 400}, 1}},  // one pixel short
        {2000, 1300, 720, 400, Aspect::SQUARE, {{280, 250, 1440, 800}, 2}}, // 3 would be 2160 wide
        {600, 300, 720, 400, Aspect::SQUARE, {{0, 0, 720, 400}, 1}},        // too small: top left
        {720, 540, 720, 400, Aspect::CRT, {{0, 0, 720, 540}, 1}},           // 4:3
        {1600, 1200, 720, 400, Aspect::CRT, {{80, 60, 1440, 1080}, 2}},
        {1600, 1200, 640, 200, Aspect::CRT, {{160, 120, 1280, 960}, 2}},    // CGA, 2.5 is not whole
    };
    // clang-format on
    for (const Case& c : cases) {
        const Layout l = fit(c.ww, c.wh, c.iw, c.ih, c.aspect);
        EXPECT_EQ(l.scale, c.expected.scale) << c.ww << "x" << c.wh;
        EXPECT_TRUE(l.image == c.expected.image)
            << c.ww << "x" << c.wh << ": " << l.image.x << "," << l.image.y << " " << l.image.w
            << "x" << l.image.h;
    }
}

TEST(WindowLayout, CellUnderAPointThroughTheScaling) {
    // 80 x 25 cells of 9 x 16 at factor 2, 10 pixels from the window's edges.
    const Rect image{10, 10, 1440, 800};
    struct Case {
        int x, y;
        bool on;
        int row, col;
    };
    const Case cases[] = {
        {10, 10, true, 0, 0},       {27, 41, true, 0, 0},     {28, 42, true, 1, 1},
        {1449, 809, true, 24, 79},  {730, 410, true, 12, 40}, {9, 9, false, 0, 0},
        {1450, 300, false, 9, 79},  {500, 2000, false, 24, 27},
    };
    for (const Case& c : cases) {
        int row = -1, col = -1;
        EXPECT_EQ(cell_under(image, 25, 80, c.x, c.y, row, col), c.on) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
    // A 4:3 picture: 25 rows over 540 lines, so rows are 21 or 22 lines.
    int row = 0, col = 0;
    EXPECT_TRUE(cell_under(Rect{0, 0, 720, 540}, 25, 80, 0, 539, row, col));
    EXPECT_EQ(row, 24);
    EXPECT_TRUE(cell_under(Rect{0, 0, 720, 540}, 25, 80, 0, 21, row, col));
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(cell_under(Rect{0, 0, 720, 540}, 25, 80, 0, 22, row, col));
    EXPECT_EQ(row, 1);
}

TEST(WindowLayout, LargestScaleForTheDisplay) {
    EXPECT_EQ(largest_scale(1728, 972, 720, 400, Aspect::SQUARE), 2);
    EXPECT_EQ(largest_scale(3456, 1944, 720, 400, Aspect::SQUARE), 4);
    EXPECT_EQ(largest_scale(700, 300, 720, 400, Aspect::SQUARE), 1);
    EXPECT_EQ(largest_scale(1728, 972, 720, 400, Aspect::CRT), 1);  // 1440 x 1080 is too tall
}

}  // namespace
}  // namespace vyx::host
