// The renderer's cost per frame: a full screen of varied cells (every code
// and attribute, so no run is uniform) rendered to RGB at 80 x 25 and 80 x
// 50 on the VGA (nine-dot cells, 720 x 400), and capture plus render as a
// window host does it each frame. Also one PNG encode, for the snapshots.
#include <benchmark/benchmark.h>

#include "host/headless.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "render/png.h"
#include "render/render.h"

namespace {

using namespace vyx;

class Machine {
  public:
    explicit Machine(int rows) {
        pc::Config config;
        config.adapter = pc::Adapter::VGA;
        pc::power_on(host_, config);
        if (rows == 50) {
            pc::Regs r;
            r.ax = 0x1112;  // the 8 x 8 font: 50 rows
            pc::int86(0x10, r);
        }
        pc::DisplayState d = pc::display_state();
        for (int i = 0; i < d.rows * d.cols; ++i)
            pc::pokew({0xB800, uint16_t(i * 2)}, uint16_t((i * 7 % 256) | ((i * 13 % 256) << 8)));
    }
    ~Machine() { pc::power_off(); }

  private:
    host::HeadlessHost host_;
};

void BM_RenderFrame(benchmark::State& state) {
    Machine pc(int(state.range(0)));
    render::Screen screen = render::capture();
    render::Image image;
    render::render(screen, {}, image);  // fonts loaded, buffer sized
    for (auto _ : state) {
        render::render(screen, {}, image);
        benchmark::DoNotOptimize(image.rgb.data());
    }
    state.SetLabel(std::to_string(screen.display.cols) + "x" + std::to_string(screen.display.rows) +
                   " -> " + std::to_string(image.width) + "x" + std::to_string(image.height));
}
BENCHMARK(BM_RenderFrame)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_CaptureAndRender(benchmark::State& state) {
    Machine pc(int(state.range(0)));
    render::Image image;
    for (auto _ : state) {
        render::render(render::capture(), {}, image);
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK(BM_CaptureAndRender)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_EncodePng(benchmark::State& state) {
    Machine pc(25);
    render::Image image = render::render_current();
    size_t bytes = 0;
    for (auto _ : state) bytes = render::encode_png(image).size();
    state.SetLabel(std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
