// What the waits cost the host on a headless PC: virtual seconds of tick
// delay and timed key wait, short timer pauses, and key reading, each in
// real time per call. The virtual clock makes a one-second wait take only
// the work of its idle points.
#include <benchmark/benchmark.h>

#include "host/headless.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "vyx.h"

namespace {

using namespace vyx;

class Machine {
  public:
    // `feed_idle`: a wait for input never runs out of script (each idle
    // point gets a step that does nothing), at the price of idle points
    // that no longer jump the clock.
    explicit Machine(bool feed_idle = false) {
        pc::power_on(host_, pc::Config{});
        video = VideoState{};
        mouse_present = 0;
        mouse_hidden = 1;
        mouse_init();
        if (!feed_idle) return;
        host_.on_idle([](host::Headless& h) {
            if (h.script_done()) h.push_step(host::Headless::AT_IDLE, "nothing", [] {});
        });
    }
    ~Machine() { pc::power_off(); }
    host::Headless& host() { return host_; }

  private:
    host::HeadlessHost host_;
};

void BM_TickDelayOneSecond(benchmark::State& state) {
    Machine pc;
    for (auto _ : state) tick_delay(17);
}
BENCHMARK(BM_TickDelayOneSecond);

void BM_WaitkeyOneUnitTimesOut(benchmark::State& state) {
    Machine pc;
    for (auto _ : state) benchmark::DoNotOptimize(waitkey(1));
}
BENCHMARK(BM_WaitkeyOneUnitTimesOut);

void BM_PitDelay5(benchmark::State& state) {
    Machine pc;
    for (auto _ : state) pit_delay(5);
}
BENCHMARK(BM_PitDelay5);

void BM_KeyhitNothingWaiting(benchmark::State& state) {
    Machine pc(true);
    for (auto _ : state) benchmark::DoNotOptimize(keyhit());
}
BENCHMARK(BM_KeyhitNothingWaiting);

void BM_GetkeyScriptedKey(benchmark::State& state) {
    Machine pc;
    for (auto _ : state) {
        pc.host().key(0x1E61);
        benchmark::DoNotOptimize(getkey());
    }
}
BENCHMARK(BM_GetkeyScriptedKey);

}  // namespace

BENCHMARK_MAIN();
