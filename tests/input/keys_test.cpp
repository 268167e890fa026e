// The key reader: redirected standard input, the BIOS keyboard and the mouse
// buttons merged into one stream of key codes, and the timed wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input/keys.h"
#include "input/mouse.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using namespace std::string_literals;

constexpr uint64_t MS = 1'000'000;
constexpr uint64_t TICK_NS = 54'925'494;  // 65536 / 1.193182 MHz

// Reads the tick count from the BIOS data area, so waits can be checked in whole ticks and not in
// nanoseconds.
uint32_t ticks() { return pc::peekd(pc::bda::at(pc::bda::TICKS)); }

// A session with a mouse the layer has found.
struct MouseSession : testing::Session {
    // The Session base is constructed first, so mouse_init already runs against this session's
    // machine.
    MouseSession() { mouse_init(); }
};

// A key with a character in its low byte gives that character, so 0x1E61 gives 0x61, 'a'. With a
// low byte of zero the whole word is the code, as 0x4400 for F10. Enter is the exception: its 13
// becomes 10, the same as Ctrl-Enter.
TEST(KeyCodes, KeyboardKeysAndTheirCodes) {
    struct Case {
        uint16_t bios;
        int code;
        const char* key;
    } cases[] = {
        {0x1C0D, KEY_ENTER, "Enter (13 becomes 10)"},
        {0x1C0A, KEY_ENTER, "Ctrl-Enter"},
        {0x011B, KEY_ESC, "Esc"},
        {0x0F09, KEY_TAB, "Tab"},
        {0x0F00, KEY_SHIFT_TAB, "Shift-Tab"},
        {0x4800, KEY_UP, "Up"},
        {0x5100, KEY_PGDN, "PgDn"},
        {0x3B00, KEY_F1, "F1"},
        {0x4400, 0x4400, "F10"},
        {0x2D00, 0x2D00, "Alt-X"},
        {0x1E61, 'a', "a"},
        {0x2E03, 3, "Ctrl-C"},
        {0x0082, 0x82, "Alt-keypad 130"},
    };
    for (const Case& c : cases) {
        // A new session for each case, so no key is left over from the one before.
        testing::Session s;
        pc::key_press(c.bios);
        EXPECT_EQ(keyhit(), SOURCE_KEYBOARD) << c.key;
        EXPECT_EQ(getkey(), c.code) << c.key;
    }
}

// Below zero they cannot clash with characters (0 to 255) or with scan code keys such as 0x4800.
TEST(KeyCodes, MousePseudoKeysAreNegative) {
    EXPECT_LT(MOUSE_RIGHT, 0);
    EXPECT_LT(MOUSE_LEFT, 0);
    EXPECT_LT(MOUSE_BOTH, 0);
    EXPECT_EQ(MOUSE_LEFT, -512);
}

// The byte after a zero becomes the high byte: 0x48 x 256 = 0x4800, the code the keyboard gives
// for Up. The s suffix keeps the zero inside the string, where a plain literal would end at it.
// 0xFF has to come back as 255, not as a negative end-of-file value.
TEST(RedirectedInput, BytesAreKeysAndAZeroIntroducesAScanCode) {
    struct Case {
        std::string bytes;
        int code;
        const char* what;
    } cases[] = {
        {"\r", 13, "13 stays 13: only the keyboard converts"},
        {"\n", 10, "line feed"},
        {"\0\x48"s, KEY_UP, "0 then 48h is Up"},
        {"\0\x3B"s, KEY_F1, "0 then 3Bh is F1"},
        {"\xFF", 0xFF, "a byte above 127 is a character"},
    };
    for (const Case& c : cases) {
        testing::Session s;
        pc::stdin_redirect(c.bytes);
        EXPECT_EQ(stdin_redirected(), 1);
        EXPECT_EQ(keyhit(), SOURCE_STDIN) << c.what;
        EXPECT_EQ(getkey(), c.code) << c.what;
    }
}

TEST(RedirectedInput, ComesBeforeTheKeyboardUntilItsEndIsRead) {
    MouseSession s;
    // All three sources hold input from the start, so the order of the answers shows their
    // priority: standard input, keyboard, mouse.
    pc::stdin_redirect("ab"s);
    pc::key_press(0x2D78);  // 'x' waiting on the keyboard
    pc::mouse_button(0, true);
    EXPECT_EQ(keyhit(), SOURCE_STDIN);
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), 'b');
    EXPECT_EQ(keyhit(), SOURCE_STDIN) << "the end is only known once a read finds it";
    EXPECT_EQ(getkey(), KEY_NONE) << "end of file";
    EXPECT_EQ(keyhit(), SOURCE_KEYBOARD) << "the keyboard takes over";
    EXPECT_EQ(getkey(), 'x');
    EXPECT_EQ(keyhit(), SOURCE_MOUSE);
    EXPECT_EQ(keyhit(), SOURCE_NONE) << "the press was reported once";
}

// The end-of-file value -1 taken as a scan code would give -1 x 256 = -256, which is a mouse code
// and not KEY_NONE.
TEST(RedirectedInput, AZeroAsTheLastByteIsTheEndNotAKey) {
    testing::Session s;
    pc::stdin_redirect("q\0"s);
    EXPECT_EQ(getkey(), 'q');
    EXPECT_EQ(getkey(), KEY_NONE) << "not 0 x 256 of the end-of-file value (a right button)";
    EXPECT_EQ(keyhit(), SOURCE_NONE);
}

TEST(RedirectedInput, NothingIsReadPastTheEnd) {
    testing::Session s;
    int reads = 0;
    // Counts the calls to the source: one for 'z' and one that finds the end. The third getkey has
    // to go to the keyboard without asking again.
    pc::stdin_redirect([&reads]() -> int { return ++reads == 1 ? 'z' : -1; });
    EXPECT_EQ(getkey(), 'z');
    EXPECT_EQ(getkey(), KEY_NONE);
    pc::key_press(0x1E61);
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(reads, 2);
}

TEST(RedirectedInput, TheConsoleIsNotRedirected) {
    testing::Session s;
    EXPECT_EQ(stdin_redirected(), 0);
    pc::stdin_redirect("x"s);
    EXPECT_EQ(stdin_redirected(), 1);
    pc::stdin_from_console();
    EXPECT_EQ(stdin_redirected(), 0);
}

// The press only tells that there is something to read; the code comes from the buttons down at
// that moment. So left then right and right then left both give MOUSE_BOTH.
TEST(MouseKeys, APressGivesTheCodeOfTheButtonsHeldWhenRead) {
    struct Case {
        int press_first, also_held;  // buttons pressed; -1 none
        int code;
    } cases[] = {
        {0, -1, MOUSE_LEFT},
        {1, -1, MOUSE_RIGHT},
        {0, 1, MOUSE_BOTH},
        {1, 0, MOUSE_BOTH},
    };
    for (const Case& c : cases) {
        MouseSession s;
        pc::mouse_button(c.press_first, true);
        if (c.also_held >= 0) pc::mouse_button(c.also_held, true);
        EXPECT_EQ(keyhit(), SOURCE_MOUSE);
        // keyhit has used up a press, so getkey needs a new one to find.
        pc::mouse_button(c.press_first, false);
        pc::mouse_button(c.press_first, true);  // held again before the read
        EXPECT_EQ(getkey(), c.code) << "buttons " << c.press_first << "," << c.also_held;
    }
}

// The press is counted, but no button is down when getkey reads the state, so it goes on to the
// scripted 'a'.
TEST(MouseKeys, AClickReleasedBeforeTheReadGivesNothingAndGetkeyWaitsOn) {
    MouseSession s;
    pc::mouse_button(0, true);
    pc::mouse_button(0, false);
    s->key(0x1E61);
    EXPECT_EQ(getkey(), 'a');
}

TEST(MouseKeys, TheMiddleButtonAloneIsNoKey) {
    MouseSession s;
    pc::mouse_button(2, true);
    EXPECT_EQ(keyhit(), SOURCE_NONE);
    EXPECT_EQ(pc::keys_waiting(), 0u);
    // Left pressed with the middle held: state 5 is no key, getkey waits on.
    pc::mouse_button(0, true);
    // State 5 is left (1) plus middle (4), which matches none of left, right or both.
    s->key(0x1E61);
    EXPECT_EQ(getkey(), 'a');
}

// keyhit looks at the right button first and stops there, so the count for the left one is
// untouched.
TEST(MouseKeys, ARightPressLeavesTheLeftPressForTheNextLook) {
    MouseSession s;
    pc::mouse_button(0, true);
    pc::mouse_button(1, true);
    EXPECT_EQ(keyhit(), SOURCE_MOUSE);
    EXPECT_EQ(mouse_pressed(0), 1) << "not asked while the right press was there";
}

TEST(MouseKeys, KeyhitConsumesThePressItReports) {
    MouseSession s;
    pc::mouse_button(0, true);
    ASSERT_EQ(keyhit(), SOURCE_MOUSE);
    // The left button is still down here, so getkey must go by new presses and not by the held
    // state alone.
    s->key(0x1F73);
    EXPECT_EQ(getkey(), 's') << "the press is not seen again";
}

TEST(Flushkeys, DiscardsKeysAndWithAPressPendingTheNextKeyToo) {
    MouseSession s;
    pc::key_press(0x1E61);
    pc::key_press(0x1F73);
    EXPECT_EQ(flushkeys(), 0);
    EXPECT_EQ(pc::keys_waiting(), 0u);

    // keyhit takes the press when it reports it, so the getkey that
    // flushkeys calls waits for the next key or press, and drops it too.
    pc::mouse_button(0, true);
    s->key(0x2D78);
    // Puts more in the script after the key, so script_done can show that flushkeys did not run on
    // to its end.
    s->click(5, 5, 1);
    EXPECT_EQ(flushkeys(), 0);
    EXPECT_EQ(pc::keys_waiting(), 0u) << "the key was waited for and dropped";
    EXPECT_FALSE(s->script_done()) << "the release of the click is still to come";
}

TEST(Flushkeys, LeavesRedirectedInputForTheReadsThatFollow) {
    testing::Session s;
    // The literal is split because a hex escape takes every hex digit that follows, and c is one.
    // The bytes are a, b, 0, 48h, c.
    pc::stdin_redirect("ab\0\x48" "c"s);
    EXPECT_EQ(flushkeys(), 0);
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(waitkey(5), 'b') << "a timed wait reads the next byte and keeps the rest";
    EXPECT_EQ(waitkey(5), KEY_UP);
    EXPECT_EQ(getkey(), 'c');
    EXPECT_EQ(waitkey(0), KEY_NONE);
    EXPECT_EQ(getkey(), KEY_NONE) << "the end of the file is still read once";
}

// The key typed ahead is thrown away, not returned, and less than a millisecond of machine time
// passes.
TEST(Waitkey, ZeroDiscardsWhatWaitsAndReturnsAtOnce) {
    testing::Session s;
    pc::key_press(0x1E61);
    uint64_t start = pc::now_ns();
    EXPECT_EQ(waitkey(0), KEY_NONE);
    EXPECT_EQ(pc::keys_waiting(), 0u);
    EXPECT_LT(pc::now_ns() - start, MS);
}

TEST(Waitkey, WaitsNinePausesOfTwoTicksPerUnitEitherSign) {
    // For 5 the wait is 9 x 2 x 5 = 90 ticks, or 91 with a late start, about 4.9 seconds; -5 has
    // to give the same.
    for (int n : {5, -5, 1}) {
        testing::Session s;
        uint32_t start = ticks();
        pc::activity();  // the test's own read is not part of the wait
        EXPECT_EQ(waitkey(n), KEY_NONE);
        // 9 pauses of 2 ticks a unit; the first pause may begin at the tick
        // after the call, if the first look at the input was an idle point.
        uint32_t units = n < 0 ? -n : n;
        EXPECT_GE(ticks() - start, 18 * units) << "waitkey(" << n << ")";
        EXPECT_LE(ticks() - start, 18 * units + 1) << "waitkey(" << n << ")";
    }
}

TEST(Waitkey, AKeyEndsTheWaitWithinAPauseAndTypeAheadIsDiscarded) {
    testing::Session s;
    uint64_t at = 2 * pc::NS_PER_SECOND;
    // One step presses both keys, so both are in the buffer when waitkey next looks; it returns
    // the first and drops the second.
    s->push_step(at, "two keys", [] {
        pc::key_press(0x1E61);
        pc::key_press(0x1F73);
    });
    EXPECT_EQ(waitkey(5), 'a');
    EXPECT_EQ(pc::keys_waiting(), 0u) << "the 's' typed with it is gone";
    EXPECT_GE(pc::now_ns(), at);
    // The key can arrive just after a look, so up to one pause of two ticks, about 110 ms, may
    // pass before it is seen, plus 1 ms of slack.
    EXPECT_LT(pc::now_ns(), at + 2 * TICK_NS + MS);
}

TEST(Waitkey, AMouseButtonReturnsAtOnceAndLeavesOtherInput) {
    MouseSession s;
    // Only the right button is still down when the state is read, so the code is MOUSE_RIGHT and
    // not MOUSE_BOTH. Unlike a key, it does not make waitkey discard the rest.
    s->push_step(pc::NS_PER_SECOND, "right press, left click", [] {
        pc::mouse_button(0, true);
        pc::mouse_button(0, false);
        pc::mouse_button(1, true);
    });
    EXPECT_EQ(waitkey(5), MOUSE_RIGHT);
    EXPECT_EQ(mouse_pressed(0), 1) << "the left press is still counted";
}

// The click ends the timed part after half a second, but with the button already up there is no
// code to return. The read that follows has no limit, so waitkey(1), normally about one second,
// lasts until the key at 20 seconds.
TEST(Waitkey, AClickReleasedBeforeItIsReadWaitsPastTheLimitForTheNextKey) {
    MouseSession s;
    s->push_step(pc::NS_PER_SECOND / 2, "click", [] {
        pc::mouse_button(0, true);
        pc::mouse_button(0, false);
    });
    s->key_at(20 * pc::NS_PER_SECOND, 0x1E61);
    EXPECT_EQ(waitkey(1), 'a');
    EXPECT_GE(pc::now_ns(), 20 * pc::NS_PER_SECOND);
}

TEST(Waitkey, ABigLimitIsNotCutShortBy16BitArithmetic) {
    testing::Session s;
    // 9 x 8000 does not fit in 16 bits; the wait is still about 8000 s.
    s->key_at(7000 * pc::NS_PER_SECOND, 0x1E61);
    // 9 x 8000 = 72000 would wrap to 6464 pauses, about 710 seconds, and end long before the key
    // at 7000. The full count lasts about 7900 seconds, so the key comes in time.
    EXPECT_EQ(waitkey(8000), 'a');
}

// No key is pressed first: the probe has to succeed with an empty keyboard buffer.
TEST(KeyboardProbe, TheBiosAnswersTheEnhancedReadyTest) {
    testing::Session s;
    EXPECT_EQ(kbd_enhanced(), 1);
}

}  // namespace
}  // namespace vyx
