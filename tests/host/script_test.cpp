// Scripted input: keystrokes, typing and mouse actions delivered at idle
// points, and a small program driven by a script.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "host/screen.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "tests/support/screen.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "tests/support/session.h"
#include "video/delay.h"
#include "video/qwrite.h"

namespace vyx {
namespace {

// Int 16h function 00h waits for a key, and that wait is where the script gets its idle points.
// The result has the scan code in the high byte and the character in the low one.
uint16_t bios_read_key() {
    pc::Regs r;
    r.set_ah(0x00);
    pc::int86(0x16, r);
    return r.ax;
}

// Index 0 is screen row 1. The newline that ends the dump adds no extra empty entry.
std::vector<std::string> screen_rows() {
    std::vector<std::string> rows;
    std::istringstream in(host::screen_text());
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

TEST(Script, TypedTextArrivesAsAPcKeyboardGivesIt) {
    struct Case {
        char ch;
        uint16_t word;
    } cases[] = {
        {'a', 0x1E61},  {'A', 0x1E41},  {'z', 0x2C7A},  {'1', 0x0231},  {'!', 0x0221},  {'0', 0x0B30},
        {' ', 0x3920},  {'\n', 0x1C0D}, {'\r', 0x1C0D}, {'\t', 0x0F09}, {'\x1b', 0x011B}, {'\b', 0x0E08},
        {'/', 0x352F},  {'?', 0x353F},  {'"', 0x2822},  {'~', 0x297E},  {'\x01', 0x1E01}, {'\x1a', 0x2C1A},
        {'\x7f', 0x0E7F}, {'\xb0', 0x00B0},
    };
    // The whole string is queued before the first read, and the words must come out in the same
    // order. Newline and carriage return both arrive as Enter, 1C0Dh, and B0h, which no key
    // produces, has scan code 0.
    testing::Session s;
    std::string text;
    for (const Case& c : cases) text += c.ch;
    s->type(text);
    for (const Case& c : cases) EXPECT_EQ(bios_read_key(), c.word) << "character " << int(uint8_t(c.ch));
    EXPECT_EQ(s->idle_points(), sizeof cases / sizeof cases[0]) << "one keystroke per idle point";
}

TEST(Script, AKeyAtATimeWaitsForThatTime) {
    testing::Session s;
    s->key_at(3 * pc::NS_PER_SECOND, 0x1C0D);
    int passes = 0;
    while (!keyhit()) {
        tick_delay(0);
        ++passes;
    }
    EXPECT_GE(pc::now_ns(), 3 * pc::NS_PER_SECOND);
    // The PC timer ticks about 18.2 times a second, so three seconds hold some 54 ticks. A clock
    // that jumped straight to the key's time would make far fewer passes.
    EXPECT_GT(passes, 50) << "the program kept waiting tick by tick until then";
    EXPECT_EQ(getkey(), KEY_ENTER);
}

TEST(Script, AClickPressesAtOneIdlePointAndReleasesAtTheNext) {
    testing::Session s;
    mouse_init();
    s->click(5, 10);
    int row, col, buttons;
    // The loop body is empty, so the status call itself has to reach an idle point for the click
    // to arrive. Bit 0 of its result is the left button.
    while (!(mouse_status(&row, &col, &buttons) & 1)) {}
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 10);
    EXPECT_EQ(s->idle_points(), 1u);
    while (mouse_status(&row, &col, &buttons) & 1) {}
    EXPECT_EQ(s->idle_points(), 2u);
    // Button 0 has one press and one release on record, so the polling loops neither lost nor
    // doubled the click.
    EXPECT_EQ(mouse_pressed(0), 1);
    EXPECT_EQ(mouse_released(0), 1);
    EXPECT_TRUE(s->script_done());
}

TEST(Script, MoveThenPressAndReleaseAsSeparateSteps) {
    testing::Session s;
    mouse_init();
    s->mouse_to(25, 80);
    s->press(1);
    s->release(1);
    int row, col, buttons;
    // Ends at the move or at a button, whichever shows first. getkey then waits for the press and
    // reports button 1 as MOUSE_RIGHT.
    while (mouse_status(&row, &col, &buttons) == 0 && row != 25) {}
    EXPECT_EQ(col, 80);
    EXPECT_EQ(getkey(), MOUSE_RIGHT);
    while (mouse_status(&row, &col, &buttons) != 0) {}
    EXPECT_TRUE(s->script_done());
}

// A small program: shows the last character typed, stars the cells the
// left button clicks, ignores the right button, ends on q.
std::vector<int> run_tiny_program() {
    // Collects each key, the ignored right click and the final q included, so that a test can
    // check what getkey delivered and in what order.
    std::vector<int> keys;
    mouse_init();
    qputs(1, 1, 15, 1, "Tiny: type, click, q quits");
    mouse_show();
    for (;;) {
        int key = getkey();
        keys.push_back(key);
        if (key == 'q') break;
        // The pointer is drawn into the screen cells themselves, so it is taken off before
        // anything is written. A write beneath a visible pointer could be lost when the driver
        // puts back the cell it had saved.
        mouse_hide();
        if (key == MOUSE_LEFT) {
            // The key code says only that the button went down, so the cell comes from the mouse
            // status.
            int row, col, buttons;
            mouse_status(&row, &col, &buttons);
            qputc(row, col, 14, 0, '*');
        } else if (key > 0 && key < 256) {
            qprintf(3, 1, 7, 0, "last key: %c", key);
        }
        mouse_show();
    }
    mouse_hide();
    return keys;
}

TEST(Script, DrivesASmallProgramThroughItsIdlePoints) {
    testing::Session s;
    s->type("hi");
    s->click(10, 20);
    s->click(12, 40, 1);
    s->key(0x1071);  // q

    // Each keystroke takes one idle point and a click takes two. "h" and "i" use points 1 and 2,
    // and the left click 3 and 4, so point 5 is the first after its release.
    uint16_t marked = 0;
    s->on_idle([&](host::Headless& h) {
        // The idle point after the left click was handled: the pointer is
        // shown over the star it drew.
        if (h.idle_points() == 5) marked = testing::cell_at(10, 20);
    });
    std::vector<int> keys = run_tiny_program();

    EXPECT_EQ(keys, (std::vector<int>{'h', 'i', MOUSE_LEFT, MOUSE_RIGHT, 'q'}));
    // The pointer keeps the character and changes the colours: 0E2Ah masked with 77FFh is 062Ah,
    // and the exclusive or with 7700h makes it 712Ah, still a star.
    EXPECT_EQ(marked, ((0x0E2A & 0x77FF) ^ 0x7700)) << "the software cursor marks the star's cell";
    std::vector<std::string> rows = screen_rows();
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(rows[0].substr(0, 26), "Tiny: type, click, q quits");
    // "i" replaced "h" on row 3, and neither the clicks nor q wrote there.
    EXPECT_EQ(rows[2].substr(0, 11), "last key: i");
    EXPECT_EQ(rows[9], std::string(19, ' ') + "*") << "rows are shown without trailing blanks";
    EXPECT_EQ(testing::char_at(12, 40), ' ') << "the right button draws nothing";
    EXPECT_EQ(testing::cell_at(10, 20), 0x0E2A) << "the pointer is hidden again";
    EXPECT_TRUE(s->script_done());
}

TEST(Script, AProgramWaitingWithNothingLeftToComeIsStopped) {
    testing::Session s;
    s->type("a");
    EXPECT_EQ(getkey(), 'a');
    // The only key is already taken, so a second wait could never end. The exception keeps such a
    // program from hanging the test.
    EXPECT_THROW(getkey(), host::ScriptExhausted);
}

}  // namespace
}  // namespace vyx
