// Key to frame in the window host: presses a key through the X test
// extension, then reads a strip of the window back until its pixels change,
// and prints the time that took, once per key.
//
//   window_latency WINDOW_ID KEYSYM COUNT Y HEIGHT
//
// The strip is rows Y to Y + HEIGHT - 1 of the window, its whole width.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// From the X test extension's library (its header is not needed for one call).
extern "C" int XTestFakeKeyEvent(Display*, unsigned int keycode, Bool is_press, unsigned long delay);

namespace {

std::vector<char> strip(Display* d, Window w, int y, int width, int height) {
    XImage* image = XGetImage(d, w, 0, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<char> pixels(image->data,
                             image->data + static_cast<size_t>(image->bytes_per_line) * height);
    XDestroyImage(image);
    return pixels;
}

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: window_latency WINDOW_ID KEYSYM COUNT Y HEIGHT\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    const Window w = std::strtoul(argv[1], nullptr, 0);
    const KeyCode key = XKeysymToKeycode(d, XStringToKeysym(argv[2]));
    const int count = std::atoi(argv[3]), y = std::atoi(argv[4]), height = std::atoi(argv[5]);
    XWindowAttributes attributes;
    XGetWindowAttributes(d, w, &attributes);
    for (int i = 0; i < count; ++i) {
        const std::vector<char> before = strip(d, w, y, attributes.width, height);
        const double start = now_ms();
        XTestFakeKeyEvent(d, key, True, 0);
        XTestFakeKeyEvent(d, key, False, 0);
        XFlush(d);
        double took = -1;
        while (now_ms() - start < 2000) {
            if (strip(d, w, y, attributes.width, height) != before) {
                took = now_ms() - start;
                break;
            }
        }
        std::printf("%.2f\n", took);
        std::fflush(stdout);
        // The program settles before the next key.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    XCloseDisplay(d);
    return 0;
}
