// The PC timer: the BIOS tick count and its midnight reset, timer channel 2
// and port 61h; and the two delays built on them.
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/machine.h"
#include "pc/memory.h"
#include "tests/support/session.h"
#include "video/delay.h"

namespace vyx {
namespace {

using pc::NS_PER_SECOND;

constexpr pc::FarPtr TICKS = pc::bda::at(pc::bda::TICKS);
constexpr pc::FarPtr MIDNIGHT = pc::bda::at(pc::bda::MIDNIGHT);
constexpr uint64_t MS = 1'000'000;
constexpr uint64_t US = 1'000;
constexpr uint64_t DAY_NS = 86400 * NS_PER_SECOND;

pc::Config starting_at(uint64_t time_of_day_ns) {
    pc::Config c = testing::machine(pc::Adapter::VGA);
    c.start_time_of_day_ns = time_of_day_ns;
    return c;
}

uint32_t ticks() { return pc::peekd(TICKS); }

// The host time at which the tick count becomes `count`, on the day the
// machine started.
uint64_t time_of_tick(uint32_t count, uint64_t start_tod) {
    // ceil(count * 65536 clocks / 1.193182 MHz), in nanoseconds
    constexpr uint64_t HZ = 1193182;
    uint64_t clocks = uint64_t{count} * 65536;
    uint64_t ns = clocks / HZ * NS_PER_SECOND + (clocks % HZ * NS_PER_SECOND + HZ - 1) / HZ;
    return ns - start_tod;
}

// ---------------------------------------------------------------- tick count

TEST(TickCount, FollowsTheTimeOfDayAt18Point2TicksASecond) {
    struct Case {
        uint64_t time_of_day_ns;
        uint32_t count;
    } cases[] = {
        {0, 0},
        {NS_PER_SECOND, 18},
        {3600 * NS_PER_SECOND, 65543},
        {8 * 3600 * NS_PER_SECOND, 524347},
        {86399 * NS_PER_SECOND + 500 * MS, 1573033},
        // The last fraction of the day holds the last count, 1800AFh: the
        // BIOS never shows 1800B0h, it sets the count back to 0 there.
        {86399 * NS_PER_SECOND + 990 * MS, 0x1800AF},
    };
    for (const Case& c : cases) {
        testing::Session s(starting_at(c.time_of_day_ns));
        EXPECT_EQ(ticks(), c.count) << "at " << c.time_of_day_ns / MS << " ms after midnight";
    }
}

TEST(TickCount, AReadThatFindsTheSameCountIsAPollAndIdlesToTheNextTick) {
    testing::Session s;
    uint32_t start = ticks();
    uint64_t polls = pc::stats().polls;
    uint32_t now = start;
    while (now == start) now = ticks();
    EXPECT_EQ(now, start + 1);
    uint64_t due = time_of_tick(start + 1, 8 * 3600 * NS_PER_SECOND);
    EXPECT_GE(pc::now_ns(), due);
    EXPECT_LE(pc::now_ns(), due + 1 * US) << "the idle wait ends at the next tick; the read after it costs a poll";
    EXPECT_GE(pc::stats().idle_waits, 1u);
    EXPECT_LT(pc::stats().polls - polls, 10u) << "one read is one poll; a wait costs a few";
}

TEST(TickCount, GoesBackToZeroAtMidnightAndSetsTheMidnightFlag) {
    testing::Session s(starting_at(DAY_NS - 2 * NS_PER_SECOND));
    EXPECT_EQ(pc::peekb(MIDNIGHT), 0);
    uint32_t before = ticks();
    EXPECT_GT(before, 0x1800B0u - 40);
    s->advance(2 * NS_PER_SECOND);
    EXPECT_EQ(ticks(), 0u);
    EXPECT_EQ(pc::peekb(MIDNIGHT), 1);
    s->advance(NS_PER_SECOND);
    EXPECT_EQ(ticks(), 18u);
}

// ---------------------------------------------------------------- tick_delay

TEST(TickDelay, WaitsUntilTheCountHasMovedTicksPlusOnePastTheStart) {
    for (uint16_t n : {0, 1, 5, 18, 1000}) {
        testing::Session s;
        uint32_t start = ticks();
        tick_delay(n);
        EXPECT_EQ(ticks(), start + n + 1) << "tick_delay(" << n << ")";
        uint64_t due = time_of_tick(start + n + 1, 8 * 3600 * NS_PER_SECOND);
        EXPECT_GE(pc::now_ns(), due);
        EXPECT_LT(pc::now_ns(), due + 20 * US) << "returns at the first reading past the target";
    }
}

TEST(TickDelay, ACrossingOfMidnightEndsWhenTheCountPassesTheTargetLessTheDayLength) {
    // 1800A0h is 16 ticks before the reset; 100 ticks from there put the
    // target 26 ticks past the day length the delay uses (1800CAh), so the
    // delay ends when the new day's count passes 100 - 16 - 26 = 58.
    testing::Session s(starting_at(86399 * NS_PER_SECOND));
    uint32_t start = ticks();
    ASSERT_EQ(start, 0x1800A0u);
    tick_delay(100);
    EXPECT_EQ(ticks(), start + 100 - 0x1800CAu + 1);
    EXPECT_GE(pc::now_ns(), 1 * NS_PER_SECOND) << "the day has turned";
    EXPECT_LT(pc::now_ns(), 1 * NS_PER_SECOND + 60 * 56 * MS);
}

TEST(TickDelay, AShortDelayOverMidnightEndsAtTheReset) {
    testing::Session s(starting_at(DAY_NS - 300 * MS));
    tick_delay(10);
    EXPECT_EQ(ticks(), 0u) << "the target less the day length is below 0";
    EXPECT_GE(pc::now_ns(), 300 * MS);
    EXPECT_LT(pc::now_ns(), 300 * MS + 20 * US);
}

// ---------------------------------------------------------------- timer channel 2

TEST(TimerChannel2, Mode3CountsDownByTwoAndALatchHoldsTheCount) {
    testing::Session s;
    pc::outp(0x61, 0x01);  // gate on
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0xE8);  // divisor 1000
    pc::outp(0x42, 0x03);
    s->advance(100 * NS_PER_SECOND / 1193182 + 1);  // 100 clocks
    pc::outp(0x43, 0x80);                          // latch channel 2
    s->advance(50 * US);
    unsigned low = pc::inp(0x42);
    unsigned high = pc::inp(0x42);
    EXPECT_EQ(low | high << 8, 1000u - 2 * 100);

    pc::outp(0x61, 0x00);  // gate off: the count stops
    pc::outp(0x43, 0x80);
    low = pc::inp(0x42);
    high = pc::inp(0x42);
    unsigned held = low | high << 8;
    s->advance(MS);
    pc::outp(0x43, 0x80);
    low = pc::inp(0x42);
    high = pc::inp(0x42);
    EXPECT_EQ(low | high << 8, held);
}

// ---------------------------------------------------------------- pit_delay

TEST(PitDelay, EndsInTheLowCountWindowOfTheReadingThatMakesCountHits) {
    // Divisor 1193 in mode 3: the count is 7 or below in the last 4 clocks
    // of the first half period and the last 3 of the second: windows from
    // clocks 593, 1190 and 1786.
    // A reading takes two port reads (2 microseconds headless), so each
    // window gives two hits.
    struct Case {
        int count;
        uint64_t window_from_ns, window_to_ns;
    } cases[] = {
        {1, 496'990, 500'343},       {2, 496'990, 500'343},       {3, 997'333, 999'848},
        {4, 997'333, 999'848},       {5, 1'496'837, 1'500'191},
    };
    for (const Case& c : cases) {
        testing::Session s;
        uint64_t start = pc::now_ns();
        pit_delay(c.count);
        uint64_t took = pc::now_ns() - start;
        EXPECT_GE(took, c.window_from_ns) << "pit_delay(" << c.count << ")";
        EXPECT_LT(took, c.window_to_ns + 2 * US) << "pit_delay(" << c.count << ")";
    }
}

TEST(PitDelay, LeavesTheGateAndTheSpeakerOffAndTheOtherBitsAlone) {
    for (uint8_t before : {0x00, 0x01, 0x02, 0x03, 0x0C, 0x0F}) {
        testing::Session s;
        pc::outp(0x61, before);
        pit_delay(2);
        uint8_t after = pc::inp(0x61);
        EXPECT_EQ(after & 0x03, 0) << "port 61h was " << int(before);
        EXPECT_EQ(after & 0x0C, before & 0x0C) << "port 61h was " << int(before);
    }
}

TEST(PitDelay, NeverConnectsTheSpeakerWhileItWaits) {
    testing::Session s;
    pc::outp(0x61, 0x00);
    bool speaker_seen = false;
    s->on_idle([&](host::Headless&) { speaker_seen |= (pc::inp(0x61) & 0x02) != 0; });
    pit_delay(5);
    EXPECT_FALSE(speaker_seen);
    EXPECT_GT(s->idle_points(), 0u) << "the pause waits through idle points";
}

TEST(PitDelay, ACountBelowOneReturnsAtOnceWithTheSpeakerOff) {
    for (int count : {0, -3}) {
        testing::Session s;
        pc::outp(0x61, 0x03);
        uint64_t start = pc::now_ns();
        pit_delay(count);
        EXPECT_EQ(pc::now_ns(), start);
        EXPECT_EQ(pc::inp(0x61) & 0x03, 0);
    }
}

}  // namespace
}  // namespace vyx
