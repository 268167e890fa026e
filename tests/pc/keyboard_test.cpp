// The keyboard BIOS: interrupt 16h over the keyboard ring in the data area.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

// Drives the keyboard interrupt and the console's standard input on a simulated PC, which the
// session at the start of a test sets up. Keystrokes are 16-bit words, scan code in the high byte
// and character in the low one. They go in through pc::key_press, function 05h or the session's
// script, and come out through int 16h or pc::stdin_getc. The helper puts the function in AH and
// returns the whole register set, so that a test can see the zero flag as well as AX.
pc::Regs keyboard(uint8_t function, uint16_t cx = 0) {
    pc::Regs r;
    r.set_ah(function);
    r.cx = cx;
    pc::int86(0x16, r);
    return r;
}

uint16_t read_key() { return keyboard(0x00).ax; }

TEST(KeyboardBios, AFloodIntoAFullBufferLosesOnlyTheKeystrokesThatDidNotFit) {
    testing::Session s;
    std::vector<uint16_t> accepted;
    for (uint16_t i = 0; i < 20; ++i) {
        // Twenty different words, from 1E61 to 1E74: the sum never leaves the low byte, so a lost
        // or reordered keystroke shows up by its value.
        uint16_t key = static_cast<uint16_t>(0x1E00 | ('a' + i));
        if (pc::key_press(key)) accepted.push_back(key);
    }
    // Must stop the test on failure, because the loops below index accepted up to 14.
    ASSERT_EQ(accepted.size(), 15u) << "16 words hold 15 keystrokes";
    EXPECT_EQ(pc::keys_waiting(), 15u);

    // Read five, then flood again across the end of the ring: five fit.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read_key(), accepted[i]);
    int fitted = 0;
    // The bool result counts as 0 or 1. Ten keystrokes still wait, so 3041 to 3045 fit and the
    // last three are refused.
    for (uint16_t i = 0; i < 8; ++i) fitted += pc::key_press(static_cast<uint16_t>(0x3000 | ('A' + i)));
    EXPECT_EQ(fitted, 5);
    std::vector<uint16_t> rest;
    while (pc::keys_waiting() > 0) rest.push_back(read_key());
    ASSERT_EQ(rest.size(), 15u);
    // The ten left from the first flood come out first, then the five of the second, although
    // those were stored across the end of the ring.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rest[i], accepted[5 + i]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rest[10 + i], 0x3000 | ('A' + i)) << "the first that fitted, in order";
}

TEST(KeyboardBios, TheReadyTestLeavesTheKeystrokeAndSetsZeroWhenNoneWaits) {
    testing::Session s;
    pc::Regs r = keyboard(0x01);
    EXPECT_TRUE(r.zero_flag());
    pc::key_press(0x1C0D);
    // Asking twice shows that function 01h only looks: a call that removed the word would find
    // none the second time.
    for (int i = 0; i < 2; ++i) {
        r = keyboard(0x01);
        EXPECT_FALSE(r.zero_flag());
        EXPECT_EQ(r.ax, 0x1C0D);
    }
    EXPECT_EQ(pc::keys_waiting(), 1u);
    EXPECT_EQ(read_key(), 0x1C0D);
    EXPECT_TRUE(keyboard(0x01).zero_flag());
}

TEST(KeyboardBios, WaitingForAKeystrokeRunsIdlePointsUntilTheScriptGivesOne) {
    testing::Session s;
    // The key goes into the script, not the buffer, so function 00h finds nothing at first and has
    // to idle once to get it.
    s->key(0x011B);
    EXPECT_EQ(read_key(), 0x011B);
    EXPECT_EQ(s->idle_points(), 1u);
    EXPECT_THROW(read_key(), host::ScriptExhausted) << "nothing more will come";
}

TEST(KeyboardBios, StandardFunctionsShowEnhancedKeystrokesAsTheOlderKeyboardGivesThem) {
    constexpr int DROPPED = -1;
    struct Case {
        uint16_t stored;
        // An int, so that -1 cannot equal any 16-bit keystroke word.
        int standard;  // what functions 00h and 01h give, or DROPPED
        const char* key;
    } cases[] = {
        {0x48E0, 0x4800, "grey Up"},
        {0x53E0, 0x5300, "grey Del"},
        {0xE00D, 0x1C0D, "keypad Enter"},
        {0xE02F, 0x352F, "keypad slash"},
        {0x8500, DROPPED, "F11"},
        {0x8600, DROPPED, "F12"},
        {0x4800, 0x4800, "keypad Up"},
        {0x1E61, 0x1E61, "a"},
    };
    for (const Case& c : cases) {
        testing::Session s;
        pc::key_press(c.stored);
        pc::key_press(0x1F73);  // 's' after it
        pc::Regs ready = keyboard(0x01);
        // Zero is clear even for a dropped key, because the 's' behind it can still be read.
        EXPECT_FALSE(ready.zero_flag()) << c.key;
        if (c.standard == DROPPED) {
            EXPECT_EQ(ready.ax, 0x1F73) << c.key << " is skipped";
            EXPECT_EQ(read_key(), 0x1F73) << c.key;
        } else {
            EXPECT_EQ(ready.ax, c.standard) << c.key;
            EXPECT_EQ(read_key(), c.standard) << c.key;
        }

        // A new session, since after a key that is not dropped the 's' still waits in the first
        // one and would come out ahead.
        testing::Session e;
        pc::key_press(c.stored);
        EXPECT_EQ(keyboard(0x11).ax, c.stored) << c.key << " (enhanced ready test)";
        EXPECT_EQ(keyboard(0x10).ax, c.stored) << c.key << " (enhanced read)";
    }
}

TEST(KeyboardBios, StoresAKeystrokeForTheProgramAndReportsAFullBuffer) {
    testing::Session s;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard(0x05, 0x3920).al(), 0);
    EXPECT_EQ(keyboard(0x05, 0x3920).al(), 1);
    EXPECT_EQ(pc::keys_waiting(), 15u);
}

TEST(KeyboardBios, ShiftFlagsComeFromTheDataArea) {
    testing::Session s;
    // No key event lies behind this byte, so AL can match only if function 02h reads the data
    // area.
    pc::pokeb(pc::bda::at(pc::bda::KBD_FLAGS), 0x23);
    EXPECT_EQ(keyboard(0x02).al(), 0x23);
}

}  // namespace
}  // namespace vyx

namespace vyx {
namespace {

TEST(ConsoleInput, StandardInputAtTheConsoleReadsKeystrokes) {
    testing::Session s;
    EXPECT_EQ(pc::peekb({pc::PSP_SEGMENT, pc::psp::JOB_FILE_TABLE}), 1) << "handle 0 is the console";
    s->keys({0x1E61, 0x4800, 0x1C0D, 0x2C1A});
    EXPECT_EQ(pc::stdin_getc(), 'a');
    EXPECT_EQ(pc::stdin_getc(), 0) << "a key without a character is 0, then its scan code";
    EXPECT_EQ(pc::stdin_getc(), 0x48);
    EXPECT_EQ(pc::stdin_getc(), '\r');
    // The Ctrl-Z word 2C1A is next in line, but the end is reported only once a read has met it.
    EXPECT_FALSE(pc::stdin_eof());
    EXPECT_EQ(pc::stdin_getc(), -1) << "Ctrl-Z is the end of the console's input";
    EXPECT_TRUE(pc::stdin_eof());
    // The end stays: the script is used up, so a read that went back to the keyboard would throw
    // instead of giving -1.
    EXPECT_EQ(pc::stdin_getc(), -1);
}

TEST(ConsoleInput, RedirectionChangesTheJobFileTableEntry) {
    testing::Session s;
    // Only entry 0 of the table may change, and going back to the console must restore its value
    // 1.
    pc::stdin_redirect(std::string("x"));
    EXPECT_NE(pc::peekb({pc::PSP_SEGMENT, pc::psp::JOB_FILE_TABLE}), 1);
    EXPECT_EQ(pc::peekb({pc::PSP_SEGMENT, pc::psp::JOB_FILE_TABLE + 1}), 1) << "standard output stays";
    pc::stdin_from_console();
    EXPECT_EQ(pc::peekb({pc::PSP_SEGMENT, pc::psp::JOB_FILE_TABLE}), 1);
}

}  // namespace
}  // namespace vyx
