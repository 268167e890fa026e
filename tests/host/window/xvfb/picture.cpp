/*
 * Decides by polling whether a window shows one of several rendered images. window_shows passes
 * each new shot with each picture to differing_pixels, which places the image with host::fit and
 * samples one window pixel per image pixel. A count of 0 ends the wait with success; when time
 * runs out, the last shot is written to disk and its closest count reported.
 */
#include "tests/host/window/xvfb/picture.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace vyx::testing::x {

std::vector<render::Image> pictures_of(const render::Screen& screen) {
    std::vector<render::Image> out;
    for (bool blink : {true, false})
        for (bool cursor : {true, false}) out.push_back(render::render(screen, {blink, cursor}));
    return out;
}

long differing_pixels(const Shot& shot, const render::Image& image, host::Aspect aspect) {
    if (shot.width <= 0 || image.width <= 0) return -1;
    const host::Layout l = host::fit(shot.width, shot.height, image.width, image.height, aspect);
    // An image larger than the window is laid out at the top left at factor 1, so sampling it
    // would read outside the shot.
    if (l.image.x + l.image.w > shot.width || l.image.y + l.image.h > shot.height) return -1;
    long differ = 0;
    for (int y = 0; y < image.height; ++y) {
        // At factor 3, row 3 of 400 gives 7 * 1200 / 800 = 10, the middle of window rows 9 to 11.
        const int wy = l.image.y + static_cast<int>((2L * y + 1) * l.image.h / (2L * image.height));
        for (int x = 0; x < image.width; ++x) {
            const int wx = l.image.x + static_cast<int>((2L * x + 1) * l.image.w / (2L * image.width));
            if (shot.pixel(wx, wy) != image.pixel(x, y)) ++differ;
        }
    }
    return differ;
}

namespace {

// Overwrites the previous shot; if the file can't be opened, the shot is silently dropped.
void keep(const Shot& shot) {
    const std::string path = "/tmp/vyx_window_test_last.ppm";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", shot.width, shot.height);
        std::fwrite(shot.rgb.data(), 1, shot.rgb.size(), f);
        std::fclose(f);
    }
}

}  // namespace

::testing::AssertionResult window_shows(const Server& server, const std::string& window,
                                        const std::vector<render::Image>& pictures,
                                        host::Aspect aspect, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long best = -1;
    Shot shot;
    do {
        shot = screenshot(server, window);
        // Reset for each shot, so the reported count belongs to the shot that is kept.
        best = -1;
        for (const render::Image& p : pictures) {
            const long d = differing_pixels(shot, p, aspect);
            if (d == 0) return ::testing::AssertionSuccess();
            // Leaves out -1, which means not comparable, not close.
            if (d > 0 && (best < 0 || d < best)) best = d;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    keep(shot);
    return ::testing::AssertionFailure()
           << "the window (" << shot.width << "x" << shot.height << ") never showed the picture ("
           << (pictures.empty() ? 0 : pictures[0].width) << "x"
           << (pictures.empty() ? 0 : pictures[0].height) << "); closest: " << best
           << " pixels differ; last shot in /tmp/vyx_window_test_last.ppm";
}

}  // namespace vyx::testing::x
