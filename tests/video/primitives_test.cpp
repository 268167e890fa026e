// The video-memory primitives: what each moves, and when it waits for the
// vertical retrace on a CGA.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

#include "tests/video/video_fixture.h"

namespace vyx {
namespace {

using pc::Adapter;
using pc::FarPtr;
using testing::cell_at;
using testing::machine;
using testing::row_text;
using testing::Session;

// Brings the context up (snow, row_bytes) as a drawing operation would.
void query() {
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
}

FarPtr at(int row, int col) { return cell_address(row, col, 0); }

// ------------------------------------------------------------- what moves

class Primitives : public ::testing::Test {
  protected:
    Session pc{machine(Adapter::VGA)};
    void SetUp() override {
        query();
        testing::fill_video_memory();
    }
};

TEST_F(Primitives, PutsWritesEachByteInTheAttributeAndRunsOnToTheNextRow) {
    EXPECT_EQ(vm_puts(at(3, 78), "ABCDE", 0x1EFF), 5)
        << "the low byte of the attribute word is ignored";
    EXPECT_EQ(cell_at(3, 78), 0x1E41);
    EXPECT_EQ(row_text(3, 78, 3), "ABC");
    EXPECT_EQ(row_text(4, 1, 2), "DE");
    EXPECT_EQ(cell_at(4, 2), 0x1E45);
    EXPECT_EQ(cell_at(4, 3), 0x7A2E);
}

TEST_F(Primitives, EmptyStringsAndCountsBelowOneWriteNothing) {
    auto before = testing::video_snapshot();
    EXPECT_EQ(vm_puts(at(1, 1), "", 0x0700), 0);
    vm_vputs(at(1, 1), "", 0x0700);
    cell buffer[4] = {1, 2, 3, 4};
    for (int n : {0, -1, -32768}) {
        vm_fill(n, 10, at(1, 1), 0x0741);
        vm_fill(10, n, at(1, 1), 0x0741);
        vm_restore(n, 4, at(1, 1), buffer);
        vm_restore(1, n, at(1, 1), buffer);
        vm_hfill(n, 0x0741, at(1, 1));
        vm_vfill(n, 0x0741, at(1, 1));
        vm_recolor(at(1, 1), n, 0x1E00);
        vm_move_rows(at(2, 1), at(1, 1), n, 80, 1);
        vm_move_rows(at(2, 1), at(1, 1), 3, n, 1);
    }
    EXPECT_EQ(testing::video_snapshot(), before);
}

TEST_F(Primitives, VerticalRunsStepOneRowEach) {
    vm_vputs(at(2, 5), "xyz", 0x0F00);
    vm_vfill(3, 0x4023, at(2, 6));
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(cell_at(r, 5), 0x0F00 | "xyz"[r - 2]);
        EXPECT_EQ(cell_at(r, 6), 0x4023);
    }
    EXPECT_EQ(cell_at(5, 5), 0x7A2E);
    EXPECT_EQ(cell_at(5, 6), 0x7A2E);
    EXPECT_EQ(cell_at(2, 7), 0x7A2E);
}

TEST_F(Primitives, SaveFillRestoreRoundTripsARectangleThroughAPackedBuffer) {
    for (int r = 1; r <= 25; ++r) qprintf(r, 1, 7, 0, "row %02d abcdefghijklmnopqrstuvwxyz", r);
    auto screen = testing::video_snapshot();
    std::vector<cell> saved(4 * 6);
    EXPECT_EQ(vm_save(4, 6, at(10, 3), saved.data()), 0);
    EXPECT_EQ(saved[0], cell_at(10, 3));
    EXPECT_EQ(saved[6], cell_at(11, 3)) << "no gap between rows";
    EXPECT_EQ(saved[23], cell_at(13, 8));

    EXPECT_EQ(vm_fill(4, 6, at(10, 3), 0x1F2A), 0);
    EXPECT_EQ(row_text(10, 2, 8), "o******b");
    EXPECT_EQ(row_text(13, 2, 8), "o******b");
    EXPECT_EQ(row_text(14, 3, 6), "w 14 a");
    EXPECT_EQ(vm_restore(4, 6, at(10, 3), saved.data()), 0);
    EXPECT_EQ(testing::video_snapshot(), screen);
}

TEST_F(Primitives, RowsMoveAsBulkCellCopies) {
    pc::reset_stats();
    std::vector<cell> saved(25 * 80);
    vm_save(25, 80, at(1, 1), saved.data());
    vm_fill(25, 80, at(1, 1), 0x0720);
    vm_restore(25, 80, at(1, 1), saved.data());
    vm_move_rows(at(2, 1), at(1, 1), 24, 80, 1);
    vm_hfill(80, 0x0720, at(25, 1));
    EXPECT_EQ(pc::stats().cells_read, 2000u + 1920u);
    EXPECT_EQ(pc::stats().cells_written, 2000u + 2000u + 1920u + 80u);
}

TEST_F(Primitives, ExchangedBlocksSaveTheScreenThenDrawTheirBuffers) {
    std::vector<cell> before;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) before.push_back(static_cast<cell>(cell_at(4 + r, 10 + c)));
    std::vector<cell> saved(2 * 5, 0), drawn(2 * 8);
    for (size_t i = 0; i < drawn.size(); ++i) drawn[i] = static_cast<cell>(0x1E00 | ('a' + i));
    // Two rows of five cells from (4, 10), the drawn buffer's rows 8 cells
    // apart; then one row of three restored only.
    const detail::VmRun runs[] = {
        {at(4, 10), 2, 5, 8, nullptr, nullptr},  // nothing to do
        {at(4, 10), 2, 5, 5, saved.data(), nullptr},
        {at(4, 10), 2, 5, 8, nullptr, drawn.data()},
        {at(9, 1), 1, 3, 3, nullptr, drawn.data() + 8},
    };
    pc::reset_stats();
    detail::vm_exchange_runs(runs, 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(saved[static_cast<size_t>(r * 5 + c)],
                      before[static_cast<size_t>(r * 5 + c)]);
            EXPECT_EQ(cell_at(4 + r, 10 + c), drawn[static_cast<size_t>(r * 8 + c)]);
        }
    EXPECT_EQ(row_text(9, 1, 3), "ijk");
    EXPECT_EQ(pc::stats().cells_read, 10u);
    EXPECT_EQ(pc::stats().cells_written, 13u);
}

// A rectangle that runs past the end of video memory is moved row by row
// with the same accounting as the word moves: only the cells in video
// memory are counted, every byte written past it is a stray write.
TEST(PrimitivesPastVideoMemory, CountCellsAndStrayWritesExactly) {
    Session pc(machine(Adapter::MDA));  // 4 KiB: 2048 cells, 48 past row 25
    query();
    std::vector<cell> rows(3 * 80, 0x0741), back(3 * 80, 0);
    pc::reset_stats();
    vm_restore(3, 80, at(25, 1), rows.data());
    EXPECT_EQ(pc::stats().cells_written, 80u + 48u);
    EXPECT_EQ(pc::stats().stray_writes, 2u * (32 + 80));
    vm_save(3, 80, at(25, 1), back.data());
    EXPECT_EQ(pc::stats().cells_read, 80u + 48u);
    EXPECT_EQ(back[0], 0x0741);
    EXPECT_EQ(back[80 + 47], 0x0741);
    EXPECT_EQ(back[80 + 48], 0xFFFF) << "nothing answers past video memory";
    pc::reset_stats();
    const detail::VmRun run{at(25, 1), 3, 80, 80, back.data(), rows.data()};
    detail::vm_exchange_runs(&run, 1);
    EXPECT_EQ(pc::stats().cells_read, 80u + 48u);
    EXPECT_EQ(pc::stats().cells_written, 80u + 48u);
    EXPECT_EQ(pc::stats().stray_writes, 2u * (32 + 80));
}

// A program that redraws the same cells while it waits is still idle, and
// nothing new is shown: only a store that changes a cell counts as a change.
TEST_F(Primitives, StoringTheCellsAlreadyThereChangesNothing) {
    std::vector<cell> saved(6 * 20);
    vm_save(6, 20, at(3, 3), saved.data());
    const uint64_t generation = pc::video_generation();
    vm_restore(6, 20, at(3, 3), saved.data());
    const detail::VmRun same{at(3, 3), 6, 20, 20, nullptr, saved.data()};
    detail::vm_exchange_runs(&same, 1);
    EXPECT_EQ(pc::video_generation(), generation);
    saved[119] ^= 0x0100;
    detail::vm_exchange_runs(&same, 1);
    EXPECT_NE(pc::video_generation(), generation);
}

TEST_F(Primitives, RecolorKeepsEveryCharacter) {
    qputs(7, 1, 7, 0, "keep these characters");
    vm_recolor(at(7, 3), 10, 0xCF41);
    EXPECT_EQ(row_text(7, 1, 21), "keep these characters");
    for (int c = 1; c <= 21; ++c)
        EXPECT_EQ(testing::attr_at(7, c), c >= 3 && c <= 12 ? 0xCF : 0x07) << c;
}

TEST_F(Primitives, MoveRowsShiftsBlocksWithoutOverwritingRowsNotYetCopied) {
    for (int r = 1; r <= 6; ++r) qprintf(r, 1, 7, 0, "%d%d%d", r, r, r);
    // Down by one, from the bottom row: rows 2-4 go to rows 3-5.
    vm_move_rows(at(4, 1), at(5, 1), 3, 3, 0);
    EXPECT_EQ(row_text(2, 1, 3) + row_text(3, 1, 3) + row_text(4, 1, 3) + row_text(5, 1, 3),
              "222222333444");
    // Up by one, from the top row: rows 3-5 go to rows 2-4.
    vm_move_rows(at(3, 1), at(2, 1), 3, 3, 1);
    EXPECT_EQ(row_text(2, 1, 3) + row_text(3, 1, 3) + row_text(4, 1, 3) + row_text(5, 1, 3),
              "222333444444");
    EXPECT_EQ(row_text(6, 1, 3), "666");
}

// ------------------------------------------------------------- retrace waits

struct WaitCase {
    const char* what;
    std::function<void()> run;
    int waits;
};

std::vector<cell> scratch(25 * 80);

std::vector<WaitCase> wait_cases() {
    return {
        {"save 25 rows of 80", [] { vm_save(25, 80, at(1, 1), scratch.data()); }, 9},
        {"restore 25 rows of 80", [] { vm_restore(25, 80, at(1, 1), scratch.data()); }, 9},
        {"fill 25 rows of 80", [] { vm_fill(25, 80, at(1, 1), 0x0720); }, 9},
        {"move 24 rows of 80", [] { vm_move_rows(at(2, 1), at(1, 1), 24, 80, 1); }, 9},
        {"fill 40 rows of 10", [] { vm_fill(40, 10, at(1, 1), 0x0720); }, 2},
        {"fill 41 rows of 10", [] { vm_fill(41, 10, at(1, 1), 0x0720); }, 3},
        {"move 41 rows of 10", [] { vm_move_rows(at(1, 1), at(1, 11), 41, 10, 1); }, 2},
        {"move 42 rows of 10", [] { vm_move_rows(at(1, 1), at(1, 11), 42, 10, 1); }, 3},
        {"one cell", [] { vm_cell(at(1, 1), 0x0741); }, 1},
        {"a string", [] { vm_puts(at(1, 1), "snow-free", 0x0700); }, 1},
        {"an empty string", [] { vm_puts(at(1, 1), "", 0x0700); }, 0},
        {"a vertical string", [] { vm_vputs(at(1, 1), "down", 0x0700); }, 1},
        {"a full-page run", [] { vm_hfill(2000, 0x0720, at(1, 1)); }, 1},
        {"a column", [] { vm_vfill(25, 0x0720, at(1, 1)); }, 1},
        {"a recolour", [] { vm_recolor(at(1, 1), 2000, 0x1E00); }, 1},
        {"a bare wait", [] { retrace_wait(); }, 1},
    };
}

TEST(RetraceWait, CgaWaitsAsThe200CellBudgetSays) {
    for (const WaitCase& c : wait_cases()) {
        SCOPED_TRACE(c.what);
        Session pc(machine(Adapter::CGA));
        query();
        ASSERT_EQ(video.snow, 1);
        pc::reset_stats();
        c.run();
        EXPECT_EQ(pc::stats().retrace_waits, static_cast<uint64_t>(c.waits));
        EXPECT_TRUE(pc::interrupts_enabled());
    }
}

// A status port that flips its retrace bit on every read and notes how
// many cells had been moved when each retrace began.
std::vector<uint64_t> cells_at_retrace;
int status_reads = 0;
bool retrace_bit = true;
bool polled_with_interrupts_on = false;
uint8_t recording_status(uint16_t) {
    ++status_reads;
    if (pc::interrupts_enabled()) polled_with_interrupts_on = true;
    retrace_bit = !retrace_bit;
    if (retrace_bit) cells_at_retrace.push_back(pc::stats().cells_read + pc::stats().cells_written);
    return retrace_bit ? 0x09 : 0x01;
}

void record_retraces() {
    cells_at_retrace.clear();
    status_reads = 0;
    retrace_bit = true;
    polled_with_interrupts_on = false;
    pc::register_port(0x3DA, recording_status, nullptr);
    pc::reset_stats();
}

// The rows (1-based) before which the waits came, for rows of `width` cells.
std::vector<int> rows_waited_before(int width, int cells_per_row_move) {
    std::vector<int> rows;
    for (uint64_t cells : cells_at_retrace)
        rows.push_back(static_cast<int>(cells / (width * cells_per_row_move)) + 1);
    return rows;
}

// `blocks` blocks of `rows` rows of `width` cells one under the other from
// the top-left corner, restored from scratch (and first saved into it when
// `save`), in one vm_exchange_runs.
void exchange_blocks(int blocks, int rows, int width, bool save) {
    std::vector<detail::VmRun> runs;
    static std::vector<cell> saved(25 * 80);
    for (int b = 0; b < blocks; ++b) {
        const size_t at_cell = static_cast<size_t>(b * rows * width);
        runs.push_back({at(1 + b * rows, 1), rows, width, width,
                        save ? saved.data() + at_cell : nullptr, scratch.data() + at_cell});
    }
    detail::vm_exchange_runs(runs.data(), runs.size());
}

TEST(RetraceWait, WaitsComeBeforeTheRowsTheBudgetNames) {
    Session pc(machine(Adapter::CGA));
    query();
    struct Case {
        const char* what;
        std::function<void()> run;
        int width;
        int cells_per_row;  // read + written per cell moved
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"save 80",
         [] { vm_save(25, 80, at(1, 1), scratch.data()); },
         80,
         1,
         {1, 4, 7, 10, 13, 16, 19, 22, 25}},
        {"move 80",
         [] { vm_move_rows(at(2, 1), at(1, 1), 24, 80, 1); },
         80,
         2,
         {1, 3, 6, 9, 12, 15, 18, 21, 24}},
        {"fill 10", [] { vm_fill(45, 10, at(1, 1), 0x0720); }, 10, 1, {1, 21, 41}},
        {"move 10", [] { vm_move_rows(at(1, 1), at(1, 11), 45, 10, 1); }, 10, 2, {1, 21, 42}},
        // Blocks of a window operation are paced as one transfer: the count
        // runs on from block to block.
        {"four blocks restored", [] { exchange_blocks(4, 2, 30, false); }, 30, 1, {1, 8}},
        {"three blocks exchanged", [] { exchange_blocks(3, 3, 40, true); }, 40, 2, {1, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_retraces();
        c.run();
        EXPECT_EQ(rows_waited_before(c.width, c.cells_per_row), c.rows);
        EXPECT_FALSE(polled_with_interrupts_on);
        EXPECT_TRUE(pc::interrupts_enabled());
    }
}

TEST(RetraceWait, WithoutSnowNoPrimitiveReadsTheStatusPort) {
    for (Adapter a : {Adapter::MDA, Adapter::EGA, Adapter::VGA, Adapter::MCGA}) {
        SCOPED_TRACE(pc::adapter_name(a));
        Session pc(machine(a));
        query();
        record_retraces();
        for (const WaitCase& c : wait_cases()) {
            if (std::string(c.what) != "a bare wait") c.run();
        }
        EXPECT_EQ(status_reads, 0);
    }
}

}  // namespace
}  // namespace vyx
