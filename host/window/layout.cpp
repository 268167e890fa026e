#include "host/window/layout.h"

#include <algorithm>

namespace vyx::host {

void scaled_size(int image_w, int image_h, int scale, Aspect aspect, int& w, int& h) {
    w = image_w * scale;
    h = aspect == Aspect::CRT ? (w * 3 + 2) / 4 : image_h * scale;
}

int largest_scale(int avail_w, int avail_h, int image_w, int image_h, Aspect aspect) {
    if (image_w <= 0 || image_h <= 0) return 1;
    int scale = 1;
    for (int s = 2;; ++s) {
        int w = 0, h = 0;
        scaled_size(image_w, image_h, s, aspect, w, h);
        if (w > avail_w || h > avail_h) break;
        scale = s;
    }
    return scale;
}

Layout fit(int window_w, int window_h, int image_w, int image_h, Aspect aspect) {
    Layout l;
    l.scale = largest_scale(window_w, window_h, image_w, image_h, aspect);
    scaled_size(image_w, image_h, l.scale, aspect, l.image.w, l.image.h);
    // A window smaller than the picture shows its top left corner.
    l.image.x = std::max(0, (window_w - l.image.w) / 2);
    l.image.y = std::max(0, (window_h - l.image.h) / 2);
    return l;
}

bool cell_under(const Rect& image, int rows, int cols, int x, int y, int& row, int& col) {
    if (image.w <= 0 || image.h <= 0 || rows <= 0 || cols <= 0) {
        row = col = 0;
        return false;
    }
    const bool inside = image.contains(x, y);
    const long dx = std::clamp(x - image.x, 0, image.w - 1);
    const long dy = std::clamp(y - image.y, 0, image.h - 1);
    col = static_cast<int>(dx * cols / image.w);
    row = static_cast<int>(dy * rows / image.h);
    return inside;
}

}  // namespace vyx::host
