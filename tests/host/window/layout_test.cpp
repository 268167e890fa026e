// The picture's place in the window and the cell under a window point.
#include "host/window/layout.h"

#include <gtest/gtest.h>

#include <cmath>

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
        {720, 400, 720, 400, Aspect::SQUARE, {{0, 0, 720, 400}, {1, 1}}},
        {1440, 800, 720, 400, Aspect::SQUARE, {{0, 0, 1440, 800}, {2, 2}}},
        {1439, 800, 720, 400, Aspect::SQUARE, {{359, 200, 720, 400}, {1, 1}}},  // one pixel short
        {2000, 1300, 720, 400, Aspect::SQUARE, {{280, 250, 1440, 800}, {2, 2}}}, // 3 would be 2160 wide
        {600, 300, 720, 400, Aspect::SQUARE, {{0, 0, 720, 400}, {1, 1}}},        // too small: top left
        // 4:3: the VGA's 720 x 400 is 1.8 wide; 2 x 3 (1.2) is the nearest
        // that fits 1600 x 1200; in 1600 x 1000, 2 x 2 (as wide as 1 x 1, larger).
        {1600, 1200, 720, 400, Aspect::CRT, {{80, 0, 1440, 1200}, {2, 3}}},
        {1600, 1000, 720, 400, Aspect::CRT, {{80, 100, 1440, 800}, {2, 2}}},
        // The CGA's 640 x 200: 2 x 4 (1.6) in 1440 x 900, not 1280 x 400.
        {1440, 900, 640, 200, Aspect::CRT, {{80, 50, 1280, 800}, {2, 4}}},
        {600, 300, 720, 400, Aspect::CRT, {{0, 0, 720, 400}, {1, 1}}},           // too small
    };
    // clang-format on
    for (const Case& c : cases) {
        const Layout l = fit(c.ww, c.wh, c.iw, c.ih, c.aspect);
        EXPECT_TRUE(l.factors == c.expected.factors)
            << c.ww << "x" << c.wh << ": " << l.factors.x << " x " << l.factors.y;
        EXPECT_TRUE(l.image == c.expected.image)
            << c.ww << "x" << c.wh << ": " << l.image.x << "," << l.image.y << " " << l.image.w
            << "x" << l.image.h;
    }
}

// Every adapter's picture on a 1600 x 1000 display (the window host leaves a
// tenth for the desktop: 1440 x 900) and on a 2560 x 1440 one: whole factors,
// so every row of the card is as tall as every other, and of all that fit,
// none nearer 4:3.
TEST(WindowLayout, EveryAdaptersPictureNearest4By3WithinTheDisplay) {
    struct Case {
        const char* name;
        int iw, ih;
        int avail_w, avail_h;
        Factors want;
    };
    const Case cases[] = {
        {"CGA 80 x 25", 640, 200, 1440, 900, {2, 4}},
        {"CGA 40 x 25", 320, 200, 1440, 900, {3, 4}},
        {"EGA 80 x 25 and 80 x 43", 640, 350, 1440, 900, {2, 2}},
        {"VGA 80 x 25 and 80 x 50", 720, 400, 1440, 900, {2, 2}},
        {"VGA 40 x 25", 360, 400, 1440, 900, {3, 2}},
        {"MDA", 720, 350, 1440, 900, {1, 2}},
        {"EGA, larger display", 640, 350, 2304, 1296, {2, 3}},
        {"VGA, larger display", 720, 400, 2304, 1296, {2, 3}},
        {"MDA, larger display", 720, 350, 2304, 1296, {2, 3}},
    };
    auto off = [](long w, long h) { return std::fabs(std::log(3.0 * w / (4.0 * h))); };
    for (const Case& c : cases) {
        const Factors f = largest_factors(c.avail_w, c.avail_h, c.iw, c.ih, Aspect::CRT);
        EXPECT_TRUE(f == c.want) << c.name << ": " << f.x << " x " << f.y;
        EXPECT_LE(c.iw * f.x, c.avail_w) << c.name;
        EXPECT_LE(c.ih * f.y, c.avail_h) << c.name;
        for (int x = 1; x * c.iw <= c.avail_w; ++x)
            for (int y = 1; y * c.ih <= c.avail_h; ++y)
                EXPECT_GE(off(long(c.iw) * x, long(c.ih) * y) + 0.02, off(long(c.iw) * f.x, long(c.ih) * f.y))
                    << c.name << ": " << x << " x " << y << " is nearer 4:3";
    }
    // Square: one factor both ways.
    EXPECT_TRUE(largest_factors(1440, 900, 640, 200, Aspect::SQUARE) == (Factors{2, 2}));
}

// A factor asked for across (VYX_WINDOW_SCALE): down, the nearest to 4:3.
TEST(WindowLayout, AFactorAcrossTakesTheNearestDown) {
    EXPECT_TRUE(factors_at(1, 720, 400, Aspect::CRT) == (Factors{1, 1}));  // 1.8 against 0.9
    EXPECT_TRUE(factors_at(2, 720, 400, Aspect::CRT) == (Factors{2, 3}));
    EXPECT_TRUE(factors_at(1, 640, 200, Aspect::CRT) == (Factors{1, 2}));
    EXPECT_TRUE(factors_at(2, 640, 200, Aspect::CRT) == (Factors{2, 5}));  // 1.28
    EXPECT_TRUE(factors_at(1, 720, 350, Aspect::CRT) == (Factors{1, 2}));
    EXPECT_TRUE(factors_at(3, 720, 400, Aspect::SQUARE) == (Factors{3, 3}));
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
    // The CGA at 2 x 4: 25 rows of 32 lines each, every one alike.
    int row = 0, col = 0;
    for (int r = 0; r < 25; ++r) {
        EXPECT_TRUE(cell_under(Rect{0, 0, 1280, 800}, 25, 80, 0, 32 * r, row, col));
        EXPECT_EQ(row, r);
        EXPECT_TRUE(cell_under(Rect{0, 0, 1280, 800}, 25, 80, 0, 32 * r + 31, row, col));
        EXPECT_EQ(row, r);
    }
}

}  // namespace
}  // namespace vyx::host
