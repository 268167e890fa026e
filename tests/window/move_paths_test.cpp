// A move copies the window's cells straight between video memory and its
// buffers where no retrace paces the copies (in 32-byte steps where the
// processor has them, else 16), and as paced blocks where one does
// (video.snow 1). All must leave exactly the same state: the same
// random sequences of window operations, run once each way, give after
// every operation the same screen on both pages, the same cells read and
// written, and every window the same place, page, state, depth and the same
// saved_under and saved_self contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pc/memory.h"
#include "tests/window/window_fixture.h"
#include "window/stack_internal.h"

namespace vyx::testing {
namespace {

constexpr int PAGE_CELLS = 80 * 25;
constexpr uint16_t PAGE_BYTES = 4096;  // 80 x 25 colour text pages

std::string state() {
    std::ostringstream out;
    out << "read " << pc::stats().cells_read << " written " << pc::stats().cells_written << "\n";
    for (int page = 0; page < 2; ++page) {
        for (int i = 0; i < PAGE_CELLS; ++i)
            out << pc::peekw({0xB800, static_cast<uint16_t>(page * PAGE_BYTES + i * 2)}) << ' ';
        out << "\n";
    }
    for (const Window* w = top_window; w != nullptr; w = w->below) {
        const size_t n = static_cast<size_t>(w->bottom - w->top + 1) * (w->right - w->left + 1);
        out << "window " << w->top << ',' << w->left << ',' << w->bottom << ',' << w->right
            << " page " << w->page << " hidden " << w->hidden << " depth " << w->depth << "\n under";
        for (size_t i = 0; i < n; ++i) out << ' ' << w->saved_under[i];
        out << "\n self";
        if (w->saved_self == nullptr) out << " none";
        else
            for (size_t i = 0; i < n; ++i) out << ' ' << w->saved_self[i];
        out << "\n";
    }
    return out.str();
}

enum class Copies { PACED, STRAIGHT_16, STRAIGHT_WIDE };
enum class Sizes { USUAL, ANY };  // 3-12 rows by 10-39 columns, or 1-25 by 1-80

// The state after each of `count` random operations.
std::vector<std::string> run(uint32_t seed, int count, Copies copies, Sizes sizes = Sizes::USUAL) {
    Session pc(machine(pc::Adapter::VGA));
    const bool paced = copies == Copies::PACED;
    const bool wide_before = detail::wide_moves();
    detail::set_wide_moves(copies == Copies::STRAIGHT_WIDE && wide_before);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    video.snow = static_cast<int16_t>(paced ? 1 : 0);
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Window*> windows;
    std::vector<std::string> states;
    for (int step = 0; step < count; ++step) {
        const int what = windows.size() < 3 ? 0 : pick(10);
        Window* w = windows.empty() ? nullptr : windows[static_cast<size_t>(pick(static_cast<int>(windows.size())))];
        if (what == 0 || (what == 1 && windows.size() < 40)) {
            // Most windows on page 0, some on page 1.
            set_page(pick(5) == 0 ? 1 : 0);
            const int h = sizes == Sizes::USUAL ? 3 + pick(10) : 1 + pick(rows);
            const int wd = sizes == Sizes::USUAL ? 10 + pick(30) : 1 + pick(cols);
            const int top = 1 + pick(rows - h + 1), left = 1 + pick(cols - wd + 1);
            Window* opened = h >= 3 && wd >= 3
                                 ? wframe(top, left, top + h - 1, left + wd - 1, pick(16), pick(8))
                                 : wopen(top, left, top + h - 1, left + wd - 1);
            set_page(0);
            if (opened != nullptr) {
                wprintf(opened, 1, 1, "window %d", step);
                windows.push_back(opened);
            }
        } else if (what == 2) {
            wclose(w);
            windows.erase(std::find(windows.begin(), windows.end(), w));
        } else if (what == 3) {
            wstack(w, WSTACK_RAISE);
        } else if (what == 4) {
            whide(w);
        } else if (what == 5) {
            wshow(w);
        } else if (what == 6) {
            wprintf(w, 1, 2, "step %d", step);
        } else {
            // Moves, the most often: anywhere, also partly off the screen
            // (the placement rule brings them back) and close to where the
            // window is.
            const int near = pick(2);
            const int top = near != 0 ? w->top + pick(5) - 2 : pick(rows + 4) - 2;
            const int left = near != 0 ? w->left + pick(9) - 4 : pick(cols + 8) - 4;
            wmove(w, top, left);
        }
        states.push_back(state());
    }
    detail::set_wide_moves(wide_before);
    return states;
}

TEST(MovePaths, StraightAndPacedCopiesLeaveTheSameScreenBuffersAndCounts) {
    struct Case {
        Sizes sizes;
        uint32_t first_seed, last_seed;
    };
    // The usual windows, and windows of every size from one cell to the
    // whole screen: rows of every length the copies treat apart.
    for (const Case c : {Case{Sizes::USUAL, 1, 12}, Case{Sizes::ANY, 101, 108}}) {
        for (uint32_t seed = c.first_seed; seed <= c.last_seed; ++seed) {
            const std::vector<std::string> paced = run(seed, 150, Copies::PACED, c.sizes);
            for (const Copies straight : {Copies::STRAIGHT_16, Copies::STRAIGHT_WIDE}) {
                const std::vector<std::string> got = run(seed, 150, straight, c.sizes);
                const char* how = straight == Copies::STRAIGHT_16 ? "16-byte steps" : "wide steps";
                ASSERT_EQ(got.size(), paced.size());
                for (size_t i = 0; i < got.size(); ++i)
                    ASSERT_EQ(got[i], paced[i])
                        << how << ", seed " << seed << ", after operation " << i + 1;
            }
        }
    }
}

}  // namespace
}  // namespace vyx::testing
