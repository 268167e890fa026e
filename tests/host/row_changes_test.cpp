// The changed cells of a row and the runs a frame sends, against the plain
// cell-by-cell comparison, on random rows of every width a screen or a view
// can have (the word and mask boundaries at 4, 8, 16 and 64 cells included).
#include "host/terminal/row_changes.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using namespace vyx::host;

// The runs as a frame sent them when it compared one cell at a time: each
// changed run joined to the next across at most `gap` unchanged cells,
// never across the unchanged end of the row.
std::vector<std::pair<int, int>> runs_cell_by_cell(const std::vector<uint16_t>& now,
                                                   const std::vector<uint16_t>& was, int gap) {
    const int n = static_cast<int>(now.size());
    auto same = [&](int c) { return now[static_cast<size_t>(c)] == was[static_cast<size_t>(c)]; };
    std::vector<std::pair<int, int>> runs;
    int c = 0;
    while (c < n) {
        while (c < n && same(c)) ++c;
        if (c == n) break;
        int end = c + 1;
        for (;;) {
            while (end < n && !same(end)) ++end;
            int k = end;
            while (k < n && k - end < gap && same(k)) ++k;
            if (k < n && k > end && !same(k)) {
                end = k;
                continue;
            }
            break;
        }
        runs.emplace_back(c, end);
        c = end;
    }
    return runs;
}

template <bool wide>
void check_random_rows() {
    std::mt19937 random(23);
    for (int trial = 0; trial < 4000; ++trial) {
        const int n = 1 + static_cast<int>(random() % 200);
        std::vector<uint16_t> was(static_cast<size_t>(n)), now;
        for (uint16_t& cell : was) cell = static_cast<uint16_t>(random());
        now = was;
        // Sparse or dense changes, in either byte of a cell (character or
        // attribute), the row's first and last cells included.
        const unsigned density = 1 + random() % 8;
        for (int c = 0; c < n; ++c)
            if (random() % 8 < density)
                now[static_cast<size_t>(c)] ^= static_cast<uint16_t>(1u << (random() % 16));
        if (random() % 4 == 0) now[0] ^= 0x0100;
        if (random() % 4 == 0) now[static_cast<size_t>(n - 1)] ^= 0x0001;

        std::vector<uint64_t> mask(static_cast<size_t>(n + 63) / 64, ~uint64_t{0});
        row_changes::changed_cells<wide>(reinterpret_cast<const uint8_t*>(now.data()),
                                         reinterpret_cast<const uint8_t*>(was.data()), n,
                                         mask.data());
        for (int c = 0; c < n; ++c)
            ASSERT_EQ((mask[static_cast<size_t>(c / 64)] >> (c % 64) & 1) != 0,
                      now[static_cast<size_t>(c)] != was[static_cast<size_t>(c)])
                << "width " << n << ", cell " << c;
        for (int c = n; c < static_cast<int>(mask.size()) * 64; ++c)
            ASSERT_EQ(mask[static_cast<size_t>(c / 64)] >> (c % 64) & 1, 0u)
                << "no cell beyond the row: width " << n << ", bit " << c;

        for (int gap : {0, 3}) {
            std::vector<std::pair<int, int>> runs;
            for (int c = row_changes::next_with<true>(mask.data(), 0, n); c < n;) {
                int end = 0, next = 0;
                row_changes::run_from(mask.data(), n, gap, c, end, next);
                runs.emplace_back(c, end);
                c = next;
            }
            ASSERT_EQ(runs, runs_cell_by_cell(now, was, gap)) << "width " << n << ", gap " << gap;
        }
    }
}

TEST(RowChanges, EveryChangedCellAndRunAsTheCellByCellComparisonFindsThem) {
    check_random_rows<true>();
}

TEST(RowChanges, TheSameWithoutSse2) { check_random_rows<false>(); }

TEST(RowChanges, AnUnchangedRowHasNoRunAndAWhollyChangedOneIsOneRun) {
    for (int n : {1, 4, 15, 16, 17, 63, 64, 65, 80, 132}) {
        std::vector<uint16_t> was(static_cast<size_t>(n), 0x0720), now = was;
        std::vector<uint64_t> mask(static_cast<size_t>(n + 63) / 64);
        const auto* a = reinterpret_cast<const uint8_t*>(now.data());
        const auto* b = reinterpret_cast<const uint8_t*>(was.data());
        row_changes::changed_cells(a, b, n, mask.data());
        EXPECT_EQ(row_changes::next_with<true>(mask.data(), 0, n), n) << n;
        for (uint16_t& cell : now) cell = 0x1F41;
        row_changes::changed_cells(a, b, n, mask.data());
        int end = 0, next = 0;
        ASSERT_EQ(row_changes::next_with<true>(mask.data(), 0, n), 0);
        row_changes::run_from(mask.data(), n, 3, 0, end, next);
        EXPECT_EQ(end, n) << n;
        EXPECT_EQ(next, n) << n;
    }
}

}  // namespace
