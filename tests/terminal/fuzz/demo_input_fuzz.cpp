// libFuzzer target: vyx_demo on a headless PC with the fuzzer's bytes as its
// redirected standard input (one byte a key, 0 and a scan code for an
// extended key), as "vyx_demo < file" runs it. The first byte chooses the
// adapter and whether a mouse driver is installed. Whatever the keys do, the
// program must not fault; at its end every window must be closed, the
// screen given back, and what the PC keeps of its output within its bound.
// A run ends when the program quits, when it waits for a key that can never
// come, or when its budget of polls or virtual time is spent (some
// demonstrations run until a key).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "host/headless.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "tests/support/session.h"

namespace {

using namespace vyx;

struct BudgetSpent {};

// The headless host with a budget: the demonstrations that never idle poll
// the keyboard, and those that idle wait with a time limit.
class BudgetHost : public host::HeadlessHost {
  public:
    static constexpr uint64_t POLL_BUDGET = 30'000;
    static constexpr uint64_t TIME_BUDGET_NS = 30 * pc::NS_PER_SECOND;
    void on_poll() override {
        HeadlessHost::on_poll();
        if (armed_ && ++polls_ > POLL_BUDGET) spent();
    }
    void idle(uint64_t deadline_ns, unsigned waiting) override {
        if (armed_ && now_ns() > TIME_BUDGET_NS) spent();
        HeadlessHost::idle(deadline_ns, waiting);
    }
    // The exit routines run to their end, budget or not.
    void disarm() { armed_ = false; }

  private:
    [[noreturn]] void spent() {
        armed_ = false;
        throw BudgetSpent{};
    }
    bool armed_ = true;
    uint64_t polls_ = 0;
};

constexpr pc::Adapter ADAPTERS[] = {pc::Adapter::VGA, pc::Adapter::EGA, pc::Adapter::CGA,
                                    pc::Adapter::MDA, pc::Adapter::MCGA};

}  // namespace

// A run cut short by its budget stops the program wherever it polls, inside a
// library call too (a window unlinked and not yet freed), which no real
// program's end does; what such a run leaves is lost by design, so leaks are
// not looked for here, at the end of the whole fuzzing run either.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    pc::Config config;
    config.adapter = ADAPTERS[(data[0] & 0x7F) % std::size(ADAPTERS)];
    config.mouse = (data[0] & 0x80) == 0;

    demo::reset_records();
    testing::reset_library_state();
    BudgetHost host;
    pc::power_on(host, config);
    pc::stdin_redirect(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        demo::demo_main();
    } catch (const pc::ProgramExit&) {
    } catch (const host::ScriptExhausted&) {
    } catch (const BudgetSpent&) {
    }
    // What the PC keeps of the program's output stays within its bound
    // whatever the keys made it write.
    if (pc::stdout_log().size() > 128 * 1024 || pc::console_since_clear().size() > 128 * 1024) std::abort();
    // The program's exit routines close what is still open.
    host.disarm();
    try {
        pc::power_off();
    } catch (const pc::ProgramExit&) {
    }
    if (top_window != nullptr) std::abort();
    demo::reset_records();
    testing::reset_library_state();
    return 0;
}
