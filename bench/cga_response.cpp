// How long the demonstration program takes to answer a key on each adapter,
// on the headless PC's clock (the emulated card's time, as a real one would
// spend it): from the key that ends the random-windows shuffle to the
// screen given back, and from the Help command to its window drawn. The
// counters say where the time goes: vertical retraces waited for (on a CGA
// every write to video memory waits for one) and cells copied.
#include <benchmark/benchmark.h>

#include "demo/demo.h"
#include "pc/devices.h"
#include "tests/support/session.h"

namespace {

using namespace vyx;

constexpr uint64_t MS = 1'000'000;
// How long the shuffle runs before the key (times 1 to RUNS).
constexpr uint64_t SHUFFLE_NS = 150 * MS;

void report(benchmark::State& state, uint64_t ns, uint64_t retraces, uint64_t cells) {
    state.counters["emulated_ms"] = static_cast<double>(ns) / MS;
    state.counters["retrace_waits"] = static_cast<double>(retraces);
    state.counters["cells_copied"] = static_cast<double>(cells);
}

uint64_t cells_copied() { return pc::stats().cells_read + pc::stats().cells_written; }

// Argument: adapter (0 VGA, 1 CGA).
pc::Adapter adapter_of(const benchmark::State& state) {
    return state.range(0) == 1 ? pc::Adapter::CGA : pc::Adapter::VGA;
}

// The shuffle never idles on most adapters: the key goes in from a tap on
// the keyboard interrupt, which the shuffle calls between moves, once it has
// shuffled for three tenths of a second.
uint64_t shuffle_ns = 0, key_at = 0, retraces_at = 0, cells_at = 0, looks = 0, first_look = 0;
pc::FarPtr keyboard_bios{};

void keyboard_tap(pc::Regs& r) {
    if (key_at == 0 && (r.ah() == 0x01 || r.ah() == 0x11)) {  // once a move
        if (looks++ == 0) first_look = pc::now_ns();
    }
    if (key_at == 0 && looks > 0 && pc::now_ns() >= first_look + shuffle_ns) {
        key_at = pc::now_ns();
        retraces_at = pc::stats().retrace_waits;
        cells_at = cells_copied();
        pc::key_press(0x2D78);  // x
    }
    pc::call_far(keyboard_bios, r);
}

// The windows lie differently each time: the figures are the mean of
// RUNS shuffles, each of a different length (and so arrangement).
constexpr int RUNS = 8;

void BM_KeyEndsRandomWindows(benchmark::State& state) {
    uint64_t ns = 0, retraces = 0, cells = 0, moves = 0, shuffled = 0;
    for (auto _ : state) {
        ns = retraces = cells = moves = shuffled = 0;
        for (int run = 0; run < RUNS; ++run) {
            testing::Session pc(testing::machine(adapter_of(state), -1, false));
            pc::reset_stats();
            shuffle_ns = SHUFFLE_NS * static_cast<uint64_t>(run + 1);
            key_at = looks = first_look = 0;
            keyboard_bios = pc::get_vector(0x16);
            pc::set_vector(0x16, pc::install_handler(keyboard_tap));
            demo::random_windows();
            ns += pc::now_ns() - key_at;
            retraces += pc::stats().retrace_waits - retraces_at;
            cells += cells_copied() - cells_at;
            moves += looks;
            shuffled += key_at - first_look;
        }
    }
    // A key typed during a move waits for its end: half a move on average.
    state.counters["move_ms"] = static_cast<double>(shuffled) / MS / static_cast<double>(moves);
    report(state, ns / RUNS, retraces / RUNS, cells / RUNS);
    state.SetLabel(pc::adapter_name(adapter_of(state)));
}
BENCHMARK(BM_KeyEndsRandomWindows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HelpOpens(benchmark::State& state) {
    uint64_t ns = 0, retraces = 0, cells = 0;
    for (auto _ : state) {
        testing::Session pc(testing::machine(adapter_of(state), -1, false));
        pc::reset_stats();
        const uint64_t start = pc::now_ns();
        // The first look at the keyboard is the window drawn.
        bool drawn = false;
        pc->on_idle([&](host::Headless& h) {
            const auto& calls = pc::stats().int86_calls[0x16];
            if (drawn || calls[0x01] + calls[0x11] == 0) return;
            drawn = true;
            ns = h.now_ns() - start;
            retraces = pc::stats().retrace_waits;
            cells = cells_copied();
            h.key(0x011B);
        });
        demo::help_screen();
    }
    report(state, ns, retraces, cells);
    state.SetLabel(pc::adapter_name(adapter_of(state)));
}
BENCHMARK(BM_HelpOpens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
