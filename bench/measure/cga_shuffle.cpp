// The random-windows shuffle on a CGA, where every copy into video memory
// waits for a vertical retrace (about 60 a second) so that no snow shows:
// the fewer separate copies a move makes, the more moves a second. Runs on
// the headless PC, whose virtual clock follows the card's retrace timing
// exactly, so the figures are those of a real-time run on a fast machine.
//
//   measure_cga_shuffle [WINDOWS] [RUNS]
//
// Prints the moves per second of the shuffle, and the time from a key
// pressed during the shuffle to a clean screen (the shuffle sees the key,
// reads it and closes every window, as the demonstration does): median,
// minimum and maximum over RUNS keys pressed at different moments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/headless.h"
#include "pc/machine.h"
#include "vyx.h"

namespace {

using namespace vyx;

struct Run {
    double moves_per_second = 0;
    double key_to_clean_ms = 0;
    double retrace_waits_per_move = 0;
};

Run shuffle(int count, uint64_t key_after_ns) {
    host::HeadlessHost pc;
    pc::Config config;
    config.adapter = pc::Adapter::CGA;
    config.mouse = false;
    pc::power_on(pc, config);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    std::srand(1);
    std::vector<Window*> windows(static_cast<size_t>(count));
    for (Window*& w : windows) {
        const int top = std::rand() % (rows - 6) + 1, left = std::rand() % (cols - 20) + 1;
        const int frame_fg = std::rand() % 15 + 1, frame_bg = std::rand() % 7 + 1;
        set_frame_colors(frame_fg, frame_bg);
        const int fg = std::rand() % 16, bg = std::rand() % 8;
        w = wframe(top, left, top + 6, left + 20, fg, bg);
    }
    pc::reset_stats();
    const uint64_t start = pc::now_ns();
    const uint64_t key_at = start + key_after_ns;
    pc.key_at(key_at, 0x1C0D);
    long moves = 0;
    while (keyhit() == SOURCE_NONE) {
        const int top = std::rand() % (rows - 6) + 1, left = std::rand() % (cols - 20) + 1;
        wmove(windows[static_cast<size_t>(std::rand() % count)], top, left);
        ++moves;
    }
    const uint64_t seen = pc::now_ns();
    const uint64_t waits = pc::stats().retrace_waits;
    getkey();
    for (Window*& w : windows) w = wclose(w);
    Run r;
    r.moves_per_second = static_cast<double>(moves) * 1e9 / static_cast<double>(seen - start);
    r.key_to_clean_ms = static_cast<double>(pc::now_ns() - key_at) / 1e6;
    r.retrace_waits_per_move = static_cast<double>(waits) / static_cast<double>(moves);
    pc::power_off();
    return r;
}

void summary(const char* what, std::vector<double> v, const char* unit) {
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.1f%s, min %.1f, max %.1f (%zu runs)\n", what, v[v.size() / 2], unit,
                v.front(), v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    if (count < 1 || runs < 1) {
        std::fprintf(stderr, "usage: measure_cga_shuffle [WINDOWS] [RUNS]\n");
        return 2;
    }
    std::vector<double> rate, latency, waits;
    for (int i = 0; i < runs; ++i) {
        // Keys pressed between 5 and about 6 seconds in, at moments spread over a frame or two.
        const Run r = shuffle(count, 5'000'000'000ull + static_cast<uint64_t>(i) * 3'700'000ull);
        rate.push_back(r.moves_per_second);
        latency.push_back(r.key_to_clean_ms);
        waits.push_back(r.retrace_waits_per_move);
    }
    std::printf("CGA 80x25, %d framed 7 x 21 windows, virtual time\n", count);
    summary("moves per second", rate, "");
    summary("retrace waits per move", waits, "");
    summary("key to a clean screen", latency, " ms");
    return 0;
}
