// Where the PC's picture goes in the window, and which text cell lies under
// a point of the window: pure arithmetic, shared by drawing and the mouse.
#pragma once

namespace vyx::host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

// How the picture is shaped: as the card's monitor showed it, 4:3 (whole
// factors across and down, chosen to bring the picture nearest that shape,
// so that every row of the card is the same number of lines), or pixel for
// pixel (each of the card's pixels a square of one whole factor).
enum class Aspect { SQUARE, CRT };

// The whole factors the card's pixels are drawn at: `x` across, `y` down.
struct Factors {
    int x = 1, y = 1;
    bool operator==(const Factors&) const = default;
};

// The picture of `image_w` x `image_h` pixels in a window of `window_w` x
// `window_h`: drawn at the largest factors that fit (largest_factors, 1 x 1
// at least), centred.
struct Layout {
    Rect image;
    Factors factors;
};
Layout fit(int window_w, int window_h, int image_w, int image_h, Aspect aspect);

// The size the picture takes at `factors`.
void scaled_size(int image_w, int image_h, Factors factors, int& w, int& h);

// The factors for `x` across: as many down (square), or the whole number
// down that brings the picture nearest 4:3 (CRT).
Factors factors_at(int x, int image_w, int image_h, Aspect aspect);

// The factors at which the picture fits in `avail_w` x `avail_h`: square,
// the largest whole factor; CRT, of every pair of whole factors that fits,
// the one nearest 4:3, the larger of two as near (a ratio within 2% of
// another counts as as near). 1 x 1 when even the picture itself does not fit.
Factors largest_factors(int avail_w, int avail_h, int image_w, int image_h, Aspect aspect);

// The text cell (0-based) of a screen of `rows` x `cols` under the window
// point (x, y). True when the point lies on the picture; otherwise the cell
// is the nearest one at the picture's edge and the result false.
bool cell_under(const Rect& image, int rows, int cols, int x, int y, int& row, int& col);

}  // namespace vyx::host
