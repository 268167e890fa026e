/** @file
 * The testing API (C++ only): the headless session of vyx/headless.h, BIOS
 * key words by name for its scripts, and a program that includes this
 * header is a test program: the PC powers on only through a Session, and a
 * library call made outside one fails the test that made it (with GoogleTest
 * included first, as a failure of that test; else by
 * vyx::testing::OutsideSession), and the run goes on. Nothing here needs a
 * test framework. A C file that includes this header sees nothing of it. */
#ifndef VYX_TESTING_H
#define VYX_TESTING_H

#ifdef __cplusplus
#include <cstdint>

#include "headless.h"
#include "vyx.h"

namespace vyx::testing {

/** Named BIOS keystroke words for scripts (host::Headless::key, keys,
 * key_at): scan code in the high byte, character in the low byte, as the PC
 * keyboard gives them. */
namespace key {
constexpr uint16_t ENTER = 0x1C0D;     /**< Enter */
constexpr uint16_t ESC = 0x011B;       /**< Esc */
constexpr uint16_t TAB = 0x0F09;       /**< Tab */
constexpr uint16_t SHIFT_TAB = 0x0F00; /**< Shift-Tab */
constexpr uint16_t BACKSPACE = 0x0E08; /**< Backspace */
constexpr uint16_t SPACE = 0x3920;     /**< the space bar */
constexpr uint16_t UP = 0x4800;        /**< Up arrow */
constexpr uint16_t DOWN = 0x5000;      /**< Down arrow */
constexpr uint16_t LEFT = 0x4B00;      /**< Left arrow */
constexpr uint16_t RIGHT = 0x4D00;     /**< Right arrow */
constexpr uint16_t HOME = 0x4700;      /**< Home */
constexpr uint16_t END = 0x4F00;       /**< End */
constexpr uint16_t PGUP = 0x4900;      /**< PgUp */
constexpr uint16_t PGDN = 0x5100;      /**< PgDn */
constexpr uint16_t INS = 0x5200;       /**< Ins */
constexpr uint16_t DEL = 0x5300;       /**< Del */
/** F1 to F12 (`n` 1 to 12); 0 for any other `n`. */
constexpr uint16_t F(int n) {
    return n >= 1 && n <= 10 ? static_cast<uint16_t>((0x3A + n) << 8)
           : n == 11 || n == 12 ? static_cast<uint16_t>((0x85 + n - 11) << 8)
                                : 0;
}
/** The scan code of a letter's key (either case); 0 for any other character. */
constexpr uint8_t letter_scan(char c) {
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const uint8_t first[] = {0x10, 0x1E, 0x2C};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i] != 0; ++i)
            if (rows[r][i] == c) return static_cast<uint8_t>(first[r] + i);
    return 0;
}
/** Alt with a letter (no character) or a digit of the top row (Alt-1 is
 * 7800h ... Alt-0 8100h); 0 for any other character. */
constexpr uint16_t ALT(char c) {
    if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + c - '1') << 8);
    if (c == '0') return 0x8100;
    return static_cast<uint16_t>(letter_scan(c) << 8);
}
/** Ctrl with a letter: the letter's scan code and the control character
 * 01h-1Ah; 0 for any other character. */
constexpr uint16_t CTRL(char c) {
    const uint8_t scan = letter_scan(c);
    return scan == 0 ? 0 : static_cast<uint16_t>(scan << 8 | ((c | 0x20) - 'a' + 1));
}
}  // namespace key

/// @cond
// A program that includes this header is a test program.
inline const bool calls_outside_sessions_checked = (check_calls_outside_sessions(), true);
/// @endcond

#ifdef ADD_FAILURE
/** The report of a call outside a Session to GoogleTest (its header was
 * included before this one). */
namespace googletest {
/** Fails the current test with `message`; the first time, also asks
 * GoogleTest to call end_of_test() at the end of every test. */
inline void report_outside_session(const char* message) {
    struct EndOfTest : ::testing::EmptyTestEventListener {
        void OnTestEnd(const ::testing::TestInfo&) override { end_of_test(); }
    };
    static const bool listening = (::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest), true);
    (void)listening;
    ADD_FAILURE() << message;
}
/// @cond
inline const bool reports_to_googletest = (on_outside_session(&report_outside_session), true);
/// @endcond
}  // namespace googletest
#endif

}  // namespace vyx::testing

#endif
#endif
