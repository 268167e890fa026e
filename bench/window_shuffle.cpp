// The random-windows shuffle of the demonstration program on the headless
// PC: twenty 7 x 21 framed windows, a random one moved to a random place at
// each step. Reports the time of a move and the cells it copies (video
// memory reads and writes of the bulk moves), and the same for raising a
// window that nothing overlaps, which copies none.
#include <benchmark/benchmark.h>

#include "tests/support/session.h"

namespace {

using namespace vyx;

constexpr int WINDOWS = 20;

struct Screen {
    int rows = 0, cols = 0;
};

Screen start(bool font8) {
    if (font8) set_font_rows(0, 8);
    Screen s;
    video_query(&s.rows, &s.cols);
    return s;
}

void count_cells(benchmark::State& state, uint64_t operations, const char* per) {
    const pc::Stats& s = pc::stats();
    const double n = static_cast<double>(operations);
    state.counters[std::string("cells_read/") + per] = static_cast<double>(s.cells_read) / n;
    state.counters[std::string("cells_written/") + per] = static_cast<double>(s.cells_written) / n;
}

// Arguments: rows wanted (25 or 50), adapter (0 VGA, 1 CGA).
void BM_RandomWindowsShuffle(benchmark::State& state) {
    const pc::Adapter adapter = state.range(1) == 1 ? pc::Adapter::CGA : pc::Adapter::VGA;
    testing::Session pc(testing::machine(adapter, -1, false));
    const Screen screen = start(state.range(0) == 50);
    crt::srand(1);
    Window* windows[WINDOWS];
    for (int i = 0; i < WINDOWS; ++i) {
        const int top = crt::rand() % (screen.rows - 6) + 1,
                  left = crt::rand() % (screen.cols - 20) + 1;
        set_frame_colors(crt::rand() % 15 + 1, crt::rand() % 7 + 1);
        windows[i] = wframe(top, left, top + 6, left + 20, crt::rand() % 16, crt::rand() % 8);
        wprintf(windows[i], 3, CENTER, "Window %02d", i + 1);
    }
    pc::reset_stats();
    uint64_t moves = 0;
    for (auto _ : state) {
        const int top = crt::rand() % (screen.rows - 6) + 1,
                  left = crt::rand() % (screen.cols - 20) + 1;
        benchmark::DoNotOptimize(wmove(windows[crt::rand() % WINDOWS], top, left));
        ++moves;
    }
    count_cells(state, moves, "move");
    state.SetLabel(std::to_string(screen.cols) + "x" + std::to_string(screen.rows) + " " +
                   pc::adapter_name(adapter));
    for (Window* w : windows) wclose(w);
}
BENCHMARK(BM_RandomWindowsShuffle)->Args({25, 0})->Args({50, 0})->Args({25, 1});

// Twenty windows side by side on 80 x 50, none overlapping another; each
// step raises the bottom one.
void BM_RaiseUnoverlappedWindow(benchmark::State& state) {
    testing::Session pc(testing::machine(pc::Adapter::VGA, -1, false));
    start(true);
    Window* windows[WINDOWS];
    for (int i = 0; i < WINDOWS; ++i) {
        const int top = 1 + (i / 3) * 7, left = 1 + (i % 3) * 21;
        windows[i] = wframe(top, left, top + 6, left + 20, 7, 1);
    }
    pc::reset_stats();
    uint64_t raises = 0;
    for (auto _ : state) {
        wstack(windows[raises % WINDOWS], WSTACK_RAISE);  // the bottom window
        ++raises;
    }
    count_cells(state, raises, "raise");
    for (Window* w : windows) wclose(w);
}
BENCHMARK(BM_RaiseUnoverlappedWindow);

}  // namespace

BENCHMARK_MAIN();
