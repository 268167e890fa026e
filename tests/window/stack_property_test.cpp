// The window stack against a painter's model: seeded random sequences of
// window operations on three screen sizes, with and without allocation
// failures. A failing sequence is shrunk to the shortest one found that
// still fails, and printed with its seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "tests/window/stack_model.h"

namespace vyx::testing {
namespace {

using model::Kind;
using model::Op;
using model::Runner;
using model::ScreenConfig;

constexpr ScreenConfig SCREENS[] = {
    {"80x25", pc::Adapter::VGA, 3, false},
    {"40x25", pc::Adapter::VGA, 1, false},
    {"80x50", pc::Adapter::VGA, 3, true},
    {"80x25 CGA", pc::Adapter::CGA, 3, false},  // every copy paced by the retrace
};

// How often each operation is drawn, by Kind.
constexpr int WEIGHTS[model::KIND_COUNT] = {
    // OPEN FRAME EXPLODE CLOSE RAISE HIDE SHOW MOVE PUTS CPUTS TITLE SCROLL CLEAR COLOR BAR PAGE
    6, 9, 1, 7, 8, 4, 4, 12, 6, 3, 3, 5, 3, 2, 3, 1,
};

// Deep stacks: opening drawn far more often than closing, so that the stack
// fills up to its limit and stays there.
constexpr int DEEP_WEIGHTS[model::KIND_COUNT] = {
    // OPEN FRAME EXPLODE CLOSE RAISE HIDE SHOW MOVE PUTS CPUTS TITLE SCROLL CLEAR COLOR BAR PAGE
    12, 18, 1, 4, 8, 4, 4, 12, 6, 3, 3, 5, 3, 2, 3, 1,
};

std::vector<Op> generate(uint32_t seed, int count, bool failures,
                         const int (&weights)[model::KIND_COUNT] = WEIGHTS) {
    std::mt19937 rng(seed);
    std::discrete_distribution<int> kind(std::begin(weights), std::end(weights));
    std::vector<Op> ops(static_cast<size_t>(count));
    for (Op& op : ops) {
        op.kind = static_cast<Kind>(kind(rng));
        for (uint16_t& v : op.v) v = static_cast<uint16_t>(rng());
        op.fail = failures && rng() % 4 == 0 ? static_cast<uint8_t>(1 + rng() % 3) : 0;
    }
    return ops;
}

std::string run(const ScreenConfig& screen, uint32_t seed, const std::vector<Op>& ops,
                std::vector<std::string>* log = nullptr, size_t max_windows = model::MAX_WINDOWS) {
    std::vector<std::string> scratch;
    return Runner(screen, seed, max_windows).run(ops, log != nullptr ? *log : scratch);
}

// Drops ever smaller chunks of the sequence for as long as it keeps failing.
std::vector<Op> shrink(const ScreenConfig& screen, uint32_t seed, std::vector<Op> ops,
                       size_t max_windows) {
    for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        bool dropped = true;
        while (dropped) {
            dropped = false;
            for (size_t at = 0; at + chunk <= ops.size();) {
                std::vector<Op> shorter(ops);
                shorter.erase(shorter.begin() + static_cast<long>(at),
                              shorter.begin() + static_cast<long>(at + chunk));
                if (!run(screen, seed, shorter, nullptr, max_windows).empty()) {
                    ops = std::move(shorter);
                    dropped = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    return ops;
}

std::string report(const ScreenConfig& screen, uint32_t seed, const std::vector<Op>& failing,
                   size_t max_windows = model::MAX_WINDOWS) {
    std::vector<Op> shortest = shrink(screen, seed, failing, max_windows);
    std::vector<std::string> log;
    const std::string error = run(screen, seed, shortest, &log, max_windows);
    std::ostringstream out;
    out << "seed " << seed << " on " << screen.name << " fails; shortest sequence found ("
        << shortest.size() << " steps):\n";
    for (size_t i = 0; i < log.size(); ++i) out << "  " << i + 1 << ". " << log[i] << "\n";
    out << error;
    return out.str();
}

// Sequences per screen; VYX_STACK_SEQUENCES asks for more in a longer run.
int sequences(int usual) {
    const char* more = std::getenv("VYX_STACK_SEQUENCES");
    return more != nullptr && std::atoi(more) > 0 ? std::atoi(more) : usual;
}

void soak(bool failures, uint32_t first_seed) {
    constexpr int STEPS = 60;
    const int count = sequences(300);
    for (const ScreenConfig& screen : SCREENS) {
        for (int n = 0; n < count; ++n) {
            const uint32_t seed = first_seed + static_cast<uint32_t>(n);
            std::vector<Op> ops = generate(seed, STEPS, failures);
            if (!run(screen, seed, ops).empty()) {
                ADD_FAILURE() << report(screen, seed, ops);
                return;
            }
        }
    }
}

TEST(StackProperty, RandomSequencesKeepThePaintersRule) { soak(false, 1); }

TEST(StackProperty, RandomSequencesWithAllocationFailuresKeepThePaintersRule) {
    soak(true, 100001);
}

// The same rule with up to 200 windows open: long sequences that fill the
// stack, so that windows lie under many others.
TEST(StackProperty, DeepStacksKeepThePaintersRule) {
    constexpr size_t DEEP = 200;
    constexpr int STEPS = 900;
    const int count = sequences(300) / 100 + 1;
    for (const ScreenConfig& screen : SCREENS) {
        for (int n = 0; n < count; ++n) {
            const uint32_t seed = 200001 + static_cast<uint32_t>(n);
            std::vector<Op> ops = generate(seed, STEPS, n % 2 == 1, DEEP_WEIGHTS);
            if (!run(screen, seed, ops, nullptr, DEEP).empty()) {
                ADD_FAILURE() << report(screen, seed, ops, DEEP);
                return;
            }
        }
    }
}

}  // namespace
}  // namespace vyx::testing
