// Where the PC's picture goes in the window, and which text cell lies under
// a point of the window: pure arithmetic, shared by drawing and the mouse.
#pragma once

namespace vyx::host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

// How the picture is shaped: pixel for pixel (each of its pixels a square of
// the same whole factor), or as a 4:3 CRT showed it (the width a whole
// factor, the height three quarters of the width).
enum class Aspect { SQUARE, CRT };

// The picture of `image_w` x `image_h` pixels in a window of `window_w` x
// `window_h`: scaled by the largest whole factor that fits (1 at least),
// centred. `scale` is that factor.
struct Layout {
    Rect image;
    int scale = 1;
};
Layout fit(int window_w, int window_h, int image_w, int image_h, Aspect aspect);

// The size the picture takes at `scale`.
void scaled_size(int image_w, int image_h, int scale, Aspect aspect, int& w, int& h);

// The largest whole factor at which the picture fits in `avail_w` x
// `avail_h` (1 when even the picture itself does not).
int largest_scale(int avail_w, int avail_h, int image_w, int image_h, Aspect aspect);

// The text cell (0-based) of a screen of `rows` x `cols` under the window
// point (x, y). True when the point lies on the picture; otherwise the cell
// is the nearest one at the picture's edge and the result false.
bool cell_under(const Rect& image, int rows, int cols, int x, int y, int& row, int& col);

}  // namespace vyx::host
