#include "host/window/layout.h"

#include <algorithm>
#include <cmath>

// With the GNU C library the logarithm is looked up in its maths library
// when a layout first needs it, so that a program that never lays out a
// window (one in a terminal) does not load that library at start for this
// one function. The same function either way.
#if defined(__GLIBC__)
#include <dlfcn.h>
#include <gnu/lib-names.h>
#define VYX_LOG_AT_RUN_TIME 1
#else
#define VYX_LOG_AT_RUN_TIME 0
#endif

namespace vyx::host {

namespace {

double natural_log(double v) {
#if VYX_LOG_AT_RUN_TIME
    using Log = double (*)(double);
    static const Log log_of = [] {
        void* maths = dlopen(LIBM_SO, RTLD_LAZY | RTLD_LOCAL);
        return maths != nullptr ? reinterpret_cast<Log>(dlsym(maths, "log")) : nullptr;
    }();
    // (Without it, every picture is as far from 4:3 as any other.)
    return log_of != nullptr ? log_of(v) : 0.0;
#else
    return std::log(v);
#endif
}

// How far a picture of w x h is from 4:3, as the logarithm of their ratio
// (0 for exactly 4:3; as far for twice as wide as for twice as tall).
double off_4_3(long w, long h) { return std::fabs(natural_log(static_cast<double>(3 * w) / (4.0 * h))); }

}  // namespace

void scaled_size(int image_w, int image_h, Factors factors, int& w, int& h) {
    w = image_w * factors.x;
    h = image_h * factors.y;
}

Factors factors_at(int x, int image_w, int image_h, Aspect aspect) {
    x = std::max(x, 1);
    if (aspect == Aspect::SQUARE || image_w <= 0 || image_h <= 0) return {x, x};
    // Of the two whole numbers about the height 4:3 asks for, the nearer.
    const long w = static_cast<long>(image_w) * x;
    const int below = std::max(1, static_cast<int>(3 * w / (4L * image_h)));
    const int y = off_4_3(w, static_cast<long>(image_h) * (below + 1)) < off_4_3(w, static_cast<long>(image_h) * below)
                      ? below + 1
                      : below;
    return {x, y};
}

Factors largest_factors(int avail_w, int avail_h, int image_w, int image_h, Aspect aspect) {
    if (image_w <= 0 || image_h <= 0 || image_w > avail_w || image_h > avail_h) return {1, 1};
    const int most_x = avail_w / image_w, most_y = avail_h / image_h;
    if (aspect == Aspect::SQUARE) {
        const int s = std::min(most_x, most_y);
        return {s, s};
    }
    auto off = [&](int x, int y) {
        return off_4_3(static_cast<long>(image_w) * x, static_cast<long>(image_h) * y);
    };
    double nearest = off(1, 1);
    for (int x = 1; x <= most_x; ++x)
        for (int y = 1; y <= most_y; ++y) nearest = std::min(nearest, off(x, y));
    // Of those as near as the nearest, the largest.
    constexpr double AS_NEAR = 0.02;
    Factors best{1, 1};
    long best_area = 0;
    for (int x = 1; x <= most_x; ++x)
        for (int y = 1; y <= most_y; ++y)
            if (off(x, y) <= nearest + AS_NEAR && static_cast<long>(x) * y > best_area) {
                best = {x, y};
                best_area = static_cast<long>(x) * y;
            }
    return best;
}

Layout fit(int window_w, int window_h, int image_w, int image_h, Aspect aspect) {
    Layout l;
    l.factors = largest_factors(window_w, window_h, image_w, image_h, aspect);
    scaled_size(image_w, image_h, l.factors, l.image.w, l.image.h);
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
