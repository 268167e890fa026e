// The random-windows shuffle with VYX, for measuring beside the same work
// done with ncurses + panel (shuffle_ncurses.cpp): framed 7 x 21 windows
// opened at random places with random colours, then a random one moved to
// a random place at each step, all drawn from the C library's
// srand(1)/rand() in the same order as the peer draws them.
//
//   measure_shuffle_vyx WINDOWS ROWS MOVES SHOW_EVERY [headless|terminal] [HEIGHT WIDTH]
//
// HEIGHT x WIDTH: the windows' size (default 7 x 21).
// ROWS is 25 or 50 (the 8-line font on a VGA). headless: the moves alone,
// nothing shown. terminal: the PC in this terminal, a frame sent after
// every SHOW_EVERY moves. Under callgrind only the loop of moves is counted
// (run with --collect-atstart=no). Around the loop the program writes a
// marker that terminals ignore (an empty OSC string, "ESC ] vyx-bench-start
// BEL" and "... -end BEL") straight to the terminal, so a harness reading
// the terminal can count the bytes of the loop alone.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/headless.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "vyx.h"

// Without valgrind's headers the program still builds; it is then only
// counted whole.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

using namespace vyx;

void marker(int tty, const char* what) {
    if (tty < 0) return;
    const std::string text = std::string("\033]vyx-bench-") + what + "\007";
    if (::write(tty, text.data(), text.size()) < 0) std::perror("marker");
}

int usage() {
    std::fprintf(stderr,
                 "usage: measure_shuffle_vyx WINDOWS ROWS MOVES SHOW_EVERY [headless|terminal] "
                 "[HEIGHT WIDTH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    const int count = std::atoi(argv[1]), wanted_rows = std::atoi(argv[2]);
    const long moves = std::atol(argv[3]);
    const long show_every = std::atol(argv[4]);
    const bool terminal = argc > 5 && std::strcmp(argv[5], "terminal") == 0;
    const int h = argc > 7 ? std::atoi(argv[6]) : 7, wd = argc > 7 ? std::atoi(argv[7]) : 21;
    if (count < 1 || (wanted_rows != 25 && wanted_rows != 50) || moves < 0 || show_every < 1 ||
        h < 3 || h > wanted_rows || wd < 12 || wd > 80)
        return usage();

    host::HeadlessHost headless;
    if (terminal) {
        setenv("VYX_HOST", "terminal", 1);
        setenv("VYX_MOUSE", "0", 1);
        pc::ensure_powered();
    } else {
        pc::Config config;
        config.mouse = false;
        pc::power_on(headless, config);
    }
    const int tty = terminal ? ::open("/dev/tty", O_WRONLY | O_CLOEXEC) : -1;

    if (wanted_rows == 50) set_font_rows(0, 8);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    std::srand(1);
    std::vector<Window*> windows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int top = std::rand() % (rows - (h - 1)) + 1;
        const int left = std::rand() % (cols - (wd - 1)) + 1;
        const int frame_fg = std::rand() % 15 + 1, frame_bg = std::rand() % 7 + 1;
        set_frame_colors(frame_fg, frame_bg);
        const int fg = std::rand() % 16, bg = std::rand() % 8;
        windows[static_cast<size_t>(i)] = wframe(top, left, top + h - 1, left + wd - 1, fg, bg);
        if (windows[static_cast<size_t>(i)] == nullptr) {
            std::fprintf(stderr, "window %d could not be opened\n", i + 1);
            return 1;
        }
        wprintf(windows[static_cast<size_t>(i)], 3, CENTER, "Window %02d", i + 1);
    }
    pc::host().present();
    if (terminal) {
        // The program's first keyboard checks, as any program makes them:
        // the terminal's answers to the questions asked at start (its
        // keyboard protocol, its colours) are read and acted on before the
        // counted loop.
        for (int i = 0; i < 100; ++i) {
            keyhit();
            usleep(1000);
        }
    }
    pc::reset_stats();
    marker(tty, "start");

    CALLGRIND_TOGGLE_COLLECT;
    for (long n = 1; n <= moves; ++n) {
        const int top = std::rand() % (rows - (h - 1)) + 1;
        const int left = std::rand() % (cols - (wd - 1)) + 1;
        wmove(windows[static_cast<size_t>(std::rand() % count)], top, left);
        if (n % show_every == 0) pc::host().present();
    }
    CALLGRIND_TOGGLE_COLLECT;

    marker(tty, "end");
    const pc::Stats& s = pc::stats();
    // The same checksum as the floor's (shuffle_floor.cpp): the same screen.
    uint32_t sum = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) sum = sum * 31 + pc::peekw(cell_address(r, c, 0));
    std::fprintf(stderr, "cells read %.1f written %.1f per move; screen checksum %08x\n",
                 moves ? double(s.cells_read) / double(moves) : 0.0,
                 moves ? double(s.cells_written) / double(moves) : 0.0, sum);
    // The windows stay open: the exit routines close them after the end marker.
    if (!terminal) pc::power_off();
    return 0;
}
