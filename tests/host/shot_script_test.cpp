// The screenshot tour's key file: every kind of step, key names, and lines
// the format refuses, each named by file and line.
#include <gtest/gtest.h>

#include "host/shot_script.h"

namespace vyx::host {
namespace {

TEST(ShotScript, EveryKindOfStep) {
    // The input also covers layout: an indented step, a line ending in a carriage return and a
    // newline, and a space inside typed text.
    auto steps = parse_shot_script(
        "# a comment\n"
        "\n"
        "  shot intro-1\n"
        "key Enter F10 Alt-X Ctrl-C Shift-Tab 0x3B00 q\r\n"
        "type a B\n"
        "click 3 40 right\n"
        "click 1 1\n"
        "wait 250ms\n"
        "wait 2s\n",
        "tour.keys");
    // One shot, seven keys, three typed characters, two clicks and two waits. A key line gives one
    // step for each name, and a type line one for each character.
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(steps[0].kind, ShotStep::SHOT);
    EXPECT_EQ(steps[0].name, "intro-1");
    // The comment and the blank line give no step but still count as lines.
    EXPECT_EQ(steps[0].line, 3);
    // Steps 1 to 10: the seven named keys, then "a", space and "B" from the type line. Typed
    // characters become ordinary KEY steps, with the space kept as 3920h.
    const uint16_t keys[] = {0x1C0D, 0x4400, 0x2D00, 0x2E03, 0x0F00, 0x3B00, 0x1071, 0x1E61, 0x3920, 0x3042};
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(steps[1 + i].kind, ShotStep::KEY) << i;
        EXPECT_EQ(steps[1 + i].key, keys[i]) << i;
    }
    EXPECT_EQ(steps[11].kind, ShotStep::CLICK);
    EXPECT_EQ(steps[11].row, 3);
    EXPECT_EQ(steps[11].col, 40);
    EXPECT_EQ(steps[11].button, 1);
    // A click that names no button uses the left one, 0.
    EXPECT_EQ(steps[12].button, 0);
    // Durations are held in nanoseconds whatever unit the line used.
    EXPECT_EQ(steps[13].ns, 250'000'000u);
    EXPECT_EQ(steps[14].ns, 2'000'000'000u);
    EXPECT_EQ(steps[14].line, 9);
}

TEST(ShotScript, KeyNames) {
    // Keys without a character have 0 in the low byte. Modified function keys have their own runs
    // of scan codes: Ctrl-F1 is 5Eh, so Ctrl-F10 is 5Eh + 9 = 67h. A letter after Ctrl may be in
    // either case, but a lone "A" is the shifted key.
    const std::pair<const char*, uint16_t> cases[] = {
        {"Esc", 0x011B},    {"Tab", 0x0F09},     {"Backspace", 0x0E08}, {"Space", 0x3920},
        {"Up", 0x4800},     {"Down", 0x5000},    {"Left", 0x4B00},      {"Right", 0x4D00},
        {"Home", 0x4700},   {"End", 0x4F00},     {"PgUp", 0x4900},      {"PgDn", 0x5100},
        {"Ins", 0x5200},    {"Del", 0x5300},     {"F1", 0x3B00},        {"F11", 0x8500},
        {"F12", 0x8600},    {"Shift-F1", 0x5400}, {"Ctrl-F10", 0x6700}, {"Alt-F2", 0x6900},
        {"Ctrl-A", 0x1E01}, {"Ctrl-z", 0x2C1A},  {"Alt-Q", 0x1000},     {"Alt-1", 0x7800},
        {"Alt-0", 0x8100},  {"A", 0x1E41},       {"?", 0x353F},
    };
    for (auto [name, word] : cases) {
        uint16_t got = 0;
        EXPECT_TRUE(key_by_name(name, got)) << name;
        EXPECT_EQ(got, word) << name;
    }
    uint16_t unused;
    // Numbers just outside F1 to F12, combinations with no code here, a misspelling, a bad hex
    // digit, an empty name and a modifier with no key after it.
    for (const char* bad : {"F0", "F13", "Ctrl-1", "Alt-F11", "Enterr", "0x12G4", "", "Ctrl-"})
        EXPECT_FALSE(key_by_name(bad, unused)) << bad;
}

TEST(ShotScript, RefusedLinesNameFileAndLine) {
    // A screen position counts from 1, so row 0 is refused like a missing number. A duration needs
    // its unit, and an hour is not one. A shot's name may not hold a slash or start with a dot.
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "t.keys:1: unknown step 'jump'"},
        {"key", "t.keys:1: key needs at least one key name"},
        {"key Enter Bogus", "t.keys:1: unknown key name 'Bogus'"},
        {"type", "t.keys:1: type needs text"},
        {"click 3", "t.keys:1: click needs a row and a column"},
        {"click 0 5", "t.keys:1: click needs a row and a column"},
        {"click 2 5 both", "t.keys:1: the button is left, right or middle"},
        {"wait", "t.keys:1: wait needs one duration"},
        {"wait 5", "t.keys:1: wait needs one duration"},
        {"wait 1h", "t.keys:1: wait needs one duration"},
        {"shot", "t.keys:1: shot needs one name"},
        {"shot ../escape", "t.keys:1: shot needs one name"},
        {"shot a/b", "t.keys:1: shot needs one name"},
        {"shot .hidden", "t.keys:1: shot needs one name"},
        {"shot two names", "t.keys:1: shot needs one name"},
    };
    for (auto [line, message] : cases) {
        try {
            parse_shot_script(line, "t.keys");
            // Reached only when the parser did not throw, which makes a wrongly accepted line a
            // failure.
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ShotScriptError& e) {
            // Only the start of the message is compared, so the parser may add advice after it.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << line << " -> " << e.what();
        }
    }
    try {
        parse_shot_script("key Enter\n# fine\n\nkey Nope\n", "t.keys");
        ADD_FAILURE();
    } catch (const ShotScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "t.keys:4: unknown key name 'Nope'");
    }
    // A file that cannot be read raises the same exception type as a bad line, so a caller needs
    // one handler for both.
    EXPECT_THROW(read_shot_script("/nonexistent/tour.keys"), ShotScriptError);
}

}  // namespace
}  // namespace vyx::host
