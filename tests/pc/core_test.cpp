#include <gtest/gtest.h>

#include "host/headless.h"
#include "pc/machine.h"
#include "pc/memory.h"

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
