// A program that ends with its windows still open, as many programs do: the
// exit routines close them as the process ends, after the statics made
// since the machine powered on have been destroyed. It moves, raises, hides
// and shows windows first, so that everything the window stack keeps from
// one operation to the next is in use. An exit routine of its own, run
// after the one that closes the windows, checks that the stack was emptied
// and the screen given back as it was before the first window opened; the
// process's last handler prints what it found.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "vyx.h"

namespace {

constexpr int CELLS = 80 * 25;
uint16_t before[CELLS];
const char* found = "the exit routines did not run";

uint16_t screen_cell(int i) {
    return vyx::pc::peekw({0xB800, static_cast<uint16_t>(i * 2)});
}

void check_screen() {
    if (vyx::top_window != nullptr) {
        found = "windows left open";
        return;
    }
    for (int i = 0; i < CELLS; ++i)
        if (screen_cell(i) != before[i]) {
            found = "closed, screen changed";
            return;
        }
    found = "closed, screen restored";
}

void report() { std::printf("%s\n", found); }

}  // namespace

int main() {
    std::atexit(report);  // the process's first handler: it runs last
    vyx::pc::ensure_powered();
    // Registered before the first window, so it runs after the routine
    // that closes them.
    vyx::crt::atexit(check_screen);
    for (int i = 0; i < CELLS; ++i) before[i] = screen_cell(i);
    std::vector<vyx::Window*> windows;
    for (int i = 0; i < 6; ++i) {
        vyx::Window* w = vyx::wframe(2 + i * 2, 3 + i * 6, 9 + i * 2, 30 + i * 6, i + 1, 0);
        if (w == nullptr) return 1;
        vyx::wprintf(w, 2, 2, "window %d", i + 1);
        windows.push_back(w);
    }
    vyx::wmove(windows[1], 5, 20);
    vyx::wstack(windows[0], vyx::WSTACK_RAISE);
    vyx::whide(windows[3]);
    vyx::wmove(windows[2], 12, 40);
    vyx::wshow(windows[3]);
    vyx::wmove(windows[4], 1, 1);
    return 0;
}
