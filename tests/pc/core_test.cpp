#include <gtest/gtest.h>

#include "host/headless.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/services.h"

namespace vyx {
namespace {

using pc::FarPtr;

TEST(Memory, OffsetsWrapInsideTheirSegment) {
    host::HeadlessPC machine;
    pc::pokew({0x2000, 0xFFFF}, 0xBEEF);
    EXPECT_EQ(pc::peekb({0x2000, 0xFFFF}), 0xEF);
    EXPECT_EQ(pc::peekb({0x2000, 0x0000}), 0xBE) << "the high byte wraps to offset 0";
    EXPECT_EQ(pc::peekb({0x3000, 0x0000}), 0x00) << "not into the next segment";
}

TEST(Memory, WritesOutsideVideoMemoryAreDroppedAndCounted) {
    host::HeadlessPC machine;
    FarPtr unmapped{0xA000, 0};  // graphics memory, absent in text modes
    pc::pokew(unmapped, 0x1234);
    pc::pokeb({0xF000, 0x8000}, 1);
    EXPECT_EQ(pc::stats().stray_writes, 3u);
    EXPECT_EQ(pc::peekw(unmapped), 0xFFFF);
}

TEST(Memory, BulkMovesCountCellsAndMatchWordAccess) {
    host::HeadlessPC machine;
    FarPtr screen{0xB800, 0};
    uint16_t row[4] = {1, 2, 3, 4};
    pc::write_words(screen, row, 4);
    pc::move_words(screen + 2, screen, 3);  // overlapping, left to right
    uint16_t back[4];
    pc::read_words(screen, back, 4);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], 1);
    EXPECT_EQ(back[2], 1);
    EXPECT_EQ(back[3], 1);
    EXPECT_EQ(pc::stats().cells_written, 7u);
    EXPECT_EQ(pc::stats().cells_read, 7u);
}

// Every read takes the bytes where they lie, and a read that touches the
// tick count (0040:006C-0070) lets the timer bring it up to date once
// first, whatever the segment it is reached through. Reads of plain memory
// take a short way, the rest the long way; the table runs along each
// border between them.
int tick_reads = 0;
void count_tick_read() { ++tick_reads; }
unsigned pattern(uint32_t lin) { return (lin * 7 + 3) & 0xFFu; }

TEST(Memory, ReadsGiveTheBytesAndLetTheTimerSeeEachReadOfTheTicks) {
    host::HeadlessPC machine;
    pc::set_tick_read_hook(count_tick_read);
    for (uint32_t lin : {0x0u, 0x1u, 0x46Au, 0x46Bu, 0x46Cu, 0x46Du, 0x470u, 0x471u, 0x472u,
                         0x20000u, 0x2FFFFu, 0x9FFFEu, 0x9FFFFu})
        pc::pokeb({static_cast<uint16_t>(lin >> 4), static_cast<uint16_t>(lin & 0xF)},
                  pattern(lin));
    pc::pokew({0xB800, 0}, 0x1E41);
    const uint64_t stray = pc::stats().stray_writes;

    struct Read {
        FarPtr at;
        int bytes;
        unsigned value;
        int tick_reads;
    };
    auto p = pattern;
    const Read reads[] = {
        {{0x0040, 0x6B}, 1, p(0x46B), 0},
        {{0x0040, 0x6C}, 1, p(0x46C), 1},
        {{0x0040, 0x70}, 1, p(0x470), 1},
        {{0x0040, 0x71}, 1, p(0x471), 0},
        {{0x0046, 0x0C}, 1, p(0x46C), 1},  // the same byte through another segment
        {{0x0040, 0x6A}, 2, p(0x46A) | p(0x46B) << 8u, 0},
        {{0x0040, 0x6B}, 2, p(0x46B) | p(0x46C) << 8u, 1},
        {{0x0040, 0x70}, 2, p(0x470) | p(0x471) << 8u, 1},
        {{0x0040, 0x71}, 2, p(0x471) | p(0x472) << 8u, 0},
        {{0x9FFF, 0x0F}, 1, p(0x9FFFF), 0},
        {{0x9FFF, 0x0E}, 2, p(0x9FFFE) | p(0x9FFFF) << 8u, 0},
        {{0x9FFF, 0x0F}, 2, p(0x9FFFF) | 0xFF00u, 0},  // the high byte unmapped
        {{0xA000, 0x00}, 1, 0xFF, 0},
        {{0x2000, 0xFFFF}, 2, p(0x2FFFF) | p(0x20000) << 8u, 0},  // wraps in the segment
        {{0xFFFF, 0x10}, 2, p(0x0) | p(0x1) << 8u, 0},            // wraps at 1 MiB
        {{0xB800, 0x00}, 2, 0x1E41, 0},
        {{0xB800, 0x01}, 1, 0x1E, 0},
        {{0xF000, 0x0100}, 1, 0xCF, 0},  // the first handler's IRET, in the ROM area
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << r.at.seg << ":" << r.at.off << " width " << r.bytes);
        tick_reads = 0;
        EXPECT_EQ(r.bytes == 1 ? pc::peekb(r.at) : pc::peekw(r.at), r.value);
        EXPECT_EQ(tick_reads, r.tick_reads);
    }
    EXPECT_EQ(pc::stats().cells_read, 0u) << "peeks are not bulk moves";
    EXPECT_EQ(pc::stats().stray_writes, stray);
}

// The screen layer's rectangle copies take video memory as plain bytes only
// where every word of them lies in it without wrapping its segment; the
// rest is refused (the copy then goes word by word through the memory
// layer's rules).
TEST(Memory, VideoAccessGivesOnlySpansWhollyInVideoMemory) {
    host::HeadlessPC machine;
    const pc::VideoAccess vram = pc::video_access();
    ASSERT_EQ(vram.base, 0xB8000u);
    ASSERT_EQ(vram.memory, pc::video_memory());
    const auto end = static_cast<uint16_t>(vram.size);
    constexpr long REFUSED = -1;
    auto offset = [&](const uint8_t* at) { return at == nullptr ? REFUSED : at - vram.memory; };

    struct Span {
        FarPtr at;
        size_t count;
        long offset;
    };
    const Span spans[] = {
        {{0xB800, 0}, 1, 0},
        {{0xB7FF, 0x10}, 1, 0},        // the same place through another segment
        {{0xB7FF, 0x0E}, 1, REFUSED},  // a word below
        {{0xB800, uint16_t(end - 2)}, 1, long{end} - 2},
        {{0xB800, uint16_t(end - 2)}, 2, REFUSED},  // one word past the end
        {{0xB800, end}, 0, long{end}},
        {{0xAFF0, 0xFFFE}, 1, 0x7EFE},
        {{0xAFF0, 0xFFFE}, 2, REFUSED},  // in video memory, but wrapping the segment
    };
    for (const Span& c : spans) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.at.seg << ":" << c.at.off << " x" << c.count);
        EXPECT_EQ(offset(vram.span(c.at, c.count)), c.offset);
    }

    struct Rows {
        FarPtr first;
        size_t rows, count;
        uint16_t row_bytes;
        long offset;
    };
    const auto last_fits = static_cast<uint16_t>(end - 2 * 160 - 10 * 2);
    const Rows rects[] = {
        {{0xB800, 0}, 25, 80, 160, 0},
        {{0xB800, 0}, 0, 80, 160, REFUSED},
        {{0xB800, 0}, 2, 4, 161, REFUSED},  // rows must start on whole words
        {{0xB800, last_fits}, 3, 10, 160, long{last_fits}},
        {{0xB800, last_fits}, 3, 11, 160, REFUSED},  // the last row one word too long
        {{0xB800, uint16_t(last_fits + 2)}, 3, 10, 160, REFUSED},
    };
    for (const Rows& c : rects) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.first.off << " " << std::dec << c.rows
                                          << " x " << c.count << " step " << c.row_bytes);
        EXPECT_EQ(offset(vram.rows(c.first, c.rows, c.count, c.row_bytes)), c.offset);
    }
}

int calls = 0;
void counting_handler(pc::Regs& r) {
    ++calls;
    r.ax = 0x55AA;
}

TEST(Interrupts, VectorsCallInstalledHandlersAndChain) {
    host::HeadlessPC machine;
    calls = 0;
    FarPtr at = pc::install_handler(counting_handler);
    FarPtr before = pc::get_vector(0x60);
    pc::set_vector(0x60, at);
    pc::Regs r;
    r.set_ah(7);
    pc::int86(0x60, r);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.ax, 0x55AA);
    EXPECT_EQ(pc::stats().int86_calls[0x60][7], 1u);
    pc::call_far(before, r);  // an empty vector behaves as a bare IRET
    EXPECT_EQ(calls, 1);
}

uint64_t next_second(uint64_t now) { return (now / pc::NS_PER_SECOND + 1) * pc::NS_PER_SECOND; }

TEST(Idle, UnchangedPollsJumpTheVirtualClockToTheNextEvent) {
    host::HeadlessPC machine;
    pc::set_next_event(pc::POLL_TICKS, next_second);
    for (int i = 0; i < 3; ++i) pc::poll(pc::POLL_TICKS, false);
    EXPECT_EQ(pc::now_ns(), pc::NS_PER_SECOND);
    EXPECT_EQ(pc::stats().idle_waits, 1u);
}

TEST(Idle, WaitingForInputWithAnEmptyScriptIsAnError) {
    host::HeadlessPC machine;
    try {
        pc::LibraryWait wait;
        for (int i = 0; i < 3; ++i) pc::poll(pc::POLL_KEYBOARD, false);
        FAIL() << "no error";
    } catch (const host::ScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("the keyboard"), std::string::npos) << e.what();
    }
}

TEST(Idle, ActivityBetweenPollsIsNotIdle) {
    host::HeadlessPC machine;
    for (int i = 0; i < 10; ++i) {
        pc::poll(pc::POLL_KEYBOARD, false);
        pc::pokew({0xB800, 0}, static_cast<uint16_t>(i));
    }
    EXPECT_EQ(pc::stats().idle_waits, 0u);
}

TEST(Idle, RedrawingTheSameCellsWhilePollingIsStillIdle) {
    host::HeadlessPC machine;
    const uint16_t row[3] = {0x0741, 0x0742, 0x0743};
    pc::write_words({0xB800, 0}, row, 3);
    pc::set_next_event(pc::POLL_TICKS, next_second);
    for (int i = 0; i < 3; ++i) {
        pc::poll(pc::POLL_TICKS, false);
        pc::write_words({0xB800, 0}, row, 3);
        pc::fill_words({0xB800, 6}, 0x0720, 2);
        pc::move_words({0xB800, 6}, {0xB800, 8}, 1);
        pc::pokew({0xB800, 0}, 0x0741);
    }
    EXPECT_EQ(pc::stats().idle_waits, 1u);
    pc::pokew({0xB800, 0}, 0x0742);
    for (int i = 0; i < 2; ++i) pc::poll(pc::POLL_TICKS, false);
    EXPECT_EQ(pc::stats().idle_waits, 1u) << "a real change starts a new run";
}

}  // namespace
}  // namespace vyx
