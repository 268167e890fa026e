// A poll is not a wait: a loop of the program's own that polls the keyboard
// or the mouse goes on as under DOS (its clock, its animation, the input it
// reads later), while a wait of the library (getkey) is held until input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input/keys.h"
#include "input/mouse.h"
#include "pc/crt.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "video/delay.h"
#include "video/qwrite.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

constexpr uint64_t SECOND = pc::NS_PER_SECOND;
constexpr uint64_t TICK_NS = 54'925'494;  // 65536 / 1.193182 MHz

struct MouseSession : testing::Session {
    MouseSession() { mouse_init(); }
};

TEST(Idle, AnOwnLoopThatReadsTheClockEndsByTheClock) {
    // while (!keyhit()) if (time() >= end) break;  with nothing typed.
    MouseSession s;
    const long end = crt::time_of_day() + 3;
    int source = 0;
    while ((source = keyhit()) == SOURCE_NONE)
        if (crt::time_of_day() >= end) break;
    EXPECT_EQ(source, SOURCE_NONE);
    EXPECT_GE(pc::now_ns(), 2 * SECOND);
    EXPECT_LT(pc::now_ns(), 3 * SECOND + TICK_NS) << "each wait of the loop lasts at most a tick";
}

TEST(Idle, AnOwnLoopThatAnimatesWithTickDelaySeesTheKey) {
    MouseSession s;
    s->key_at(2 * SECOND, 0x1E61);
    int frames = 0;
    while (keyhit() == SOURCE_NONE) {
        qputc(1, 1, 7, 0, "|/-\\"[frames++ % 4]);
        tick_delay(1);
    }
    EXPECT_EQ(getkey(), 'a');
    EXPECT_GE(frames, 2 * SECOND / (2 * TICK_NS)) << "tick_delay(1) lasts about two ticks";
    EXPECT_LT(pc::now_ns(), 2 * SECOND + 3 * TICK_NS);
}

TEST(Idle, PointerReadsBetweenKeysAreNotAWaitWhileKeysAreAhead) {
    // A program that reads mouse_status a few times before each key: the
    // keys are there all along, in the BIOS buffer or a redirected input.
    struct Case {
        const char* where;
        void (*give)();
    } cases[] = {
        {"in the BIOS buffer", [] { for (uint16_t k : {0x1E61, 0x3062, 0x1C0D}) pc::key_press(k); }},
        {"on redirected standard input", [] { pc::stdin_redirect(std::string("ab\r")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MouseSession s;
        c.give();
        std::string keys;
        try {
            for (int i = 0; i < 3; ++i) {
                int row, col, buttons;
                for (int k = 0; k < 4; ++k) mouse_status(&row, &col, &buttons);
                keys += static_cast<char>(getkey());
            }
        } catch (const host::ScriptExhausted& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(keys, c.where[0] == 'i' ? "ab\n" : "ab\r");
    }
}

TEST(Idle, TheLibrarysWaitIsHeldTheProgramsLoopWakesEveryTick) {
    // getkey holds one wait until the key at 5 s; the program's own keyhit
    // loop is woken at every tick on the way there.
    {
        MouseSession s;
        s->key_at(5 * SECOND, 0x1E61);
        EXPECT_EQ(getkey(), 'a');
        EXPECT_LE(s->idle_points(), 2u);
    }
    {
        MouseSession s;
        s->key_at(5 * SECOND, 0x1E61);
        while (keyhit() == SOURCE_NONE) {
        }
        EXPECT_EQ(getkey(), 'a');
        EXPECT_GE(s->idle_points(), 5 * SECOND / TICK_NS);
    }
}

TEST(Idle, WithNothingToComeTheLibrarysWaitFailsAtOnceTheProgramsLoopAfterAWhile) {
    struct Case {
        const char* what;
        void (*wait)();
        uint64_t at_least_ns, below_ns;
        const char* said;
    } cases[] = {
        {"getkey", [] { getkey(); }, 0, TICK_NS, "waits for the keyboard, the mouse with no time limit"},
        {"the program's keyhit loop", [] { while (keyhit() == SOURCE_NONE) {} },
         pc::OWN_LOOP_PATIENCE_NS, pc::OWN_LOOP_PATIENCE_NS + 2 * TICK_NS,
         "own loop has polled the keyboard, the mouse for 10 s with nothing new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseSession s;
        std::string message;
        try {
            c.wait();
        } catch (const host::ScriptExhausted& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_GE(pc::now_ns(), c.at_least_ns);
        EXPECT_LT(pc::now_ns(), c.below_ns);
    }
}

}  // namespace
}  // namespace vyx
