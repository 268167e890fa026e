// The screen layer's hot paths on a headless PC: full-screen saves and
// restores, fills, string writes, recolouring and region scrolls, on a VGA
// (no retrace waits) and on a CGA (retrace waits on the emulated port, in
// virtual time, so what is measured is the host's work per call).
#include <benchmark/benchmark.h>

#include <vector>

#include "host/headless.h"
#include "pc/machine.h"
#include "video/vm.h"
#include "vyx.h"

namespace {

using namespace vyx;

// One powered-on PC per benchmark run, with the context started.
class Machine {
  public:
    explicit Machine(pc::Adapter adapter) {
        pc::Config config;
        config.adapter = adapter;
        pc::power_on(host_, config);
        video = VideoState{};
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
    }
    ~Machine() { pc::power_off(); }

  private:
    host::HeadlessHost host_;
};

pc::Adapter adapter_of(const benchmark::State& state) {
    return state.range(0) == 0 ? pc::Adapter::VGA : pc::Adapter::CGA;
}

void label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "vga" : "cga"); }

void BM_SaveRestoreScreen(benchmark::State& state) {
    Machine pc(adapter_of(state));
    std::vector<cell> buffer(25 * 80);
    pc::FarPtr screen = cell_address(1, 1, 0);
    for (auto _ : state) {
        vm_save(25, 80, screen, buffer.data());
        vm_restore(25, 80, screen, buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * 2000);
    label(state);
}
BENCHMARK(BM_SaveRestoreScreen)->Arg(0)->Arg(1);

void BM_FillScreen(benchmark::State& state) {
    Machine pc(adapter_of(state));
    int ch = 0;
    for (auto _ : state) qfill(1, 1, 25, 80, 7, 1, 'A' + (ch++ & 15));
    state.SetItemsProcessed(state.iterations() * 2000);
    label(state);
}
BENCHMARK(BM_FillScreen)->Arg(0)->Arg(1);

void BM_PutsLine(benchmark::State& state) {
    Machine pc(adapter_of(state));
    const char* line =
        "An eighty-column line of text written straight into the video memory of a PC..";
    int row = 0;
    for (auto _ : state) qputs(1 + (row++ % 25), 1, 14, 1, line);
    state.SetItemsProcessed(state.iterations() * 80);
    label(state);
}
BENCHMARK(BM_PutsLine)->Arg(0)->Arg(1);

void BM_PrintfCentred(benchmark::State& state) {
    Machine pc(adapter_of(state));
    int n = 0;
    for (auto _ : state) qprintf(12, CENTER, 15, 4, "item %d of %d: %s", n++, 1000, "centred");
    label(state);
}
BENCHMARK(BM_PrintfCentred)->Arg(0)->Arg(1);

void BM_RecolourBar(benchmark::State& state) {
    Machine pc(adapter_of(state));
    int row = 0;
    for (auto _ : state) qattr(1 + (row++ % 25), 1, 0, 7, 80);
    state.SetItemsProcessed(state.iterations() * 80);
    label(state);
}
BENCHMARK(BM_RecolourBar)->Arg(0)->Arg(1);

void BM_ScrollRegion(benchmark::State& state) {
    Machine pc(adapter_of(state));
    for (auto _ : state) qscroll(2, 1, 24, 80, 7, 0, -1);
    state.SetItemsProcessed(state.iterations() * 23 * 80);
    label(state);
}
BENCHMARK(BM_ScrollRegion)->Arg(0)->Arg(1);

void BM_FrameWindow(benchmark::State& state) {
    Machine pc(adapter_of(state));
    for (auto _ : state) qbox(5, 10, 20, 70);
    label(state);
}
BENCHMARK(BM_FrameWindow)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
