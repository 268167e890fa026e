// The mouse layer: the driver in 1-based text rows and columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/mouse.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/regs.h"
#include "tests/support/screen.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

// The mode goes in through the BIOS interrupt and not through a mouse-layer call, so a test can
// change it after mouse_init and see whether the layer follows.
void bios_set_mode(uint8_t mode) {
    pc::Regs r;
    // Widening the 8-bit mode leaves AH 0, which is the BIOS set-mode service, with the mode
    // itself in AL.
    r.ax = mode;
    pc::int86(0x10, r);
}

struct Status {
    int row, col, buttons;
};
Status status() {
    Status s{};
    mouse_status(&s.row, &s.col, &s.buttons);
    return s;
}

// The count is cumulative, so a test takes a reading first and compares later readings with it.
uint32_t driver_calls() { return pc::stats().int86_calls[0x33][0]; }  // every service has AH 0

TEST(MouseLayer, InitFindsTheDriverAndClearsPressesCountedBefore) {
    testing::Session s;
    // One whole click before initialisation; the zero expected from mouse_pressed(0) below shows
    // that it was discarded.
    pc::mouse_button(0, true);
    pc::mouse_button(0, false);
    EXPECT_EQ(mouse_init(), 1);
    EXPECT_EQ(mouse_present, 1);
    EXPECT_EQ(mouse_buttons, 3);
    EXPECT_EQ(mouse_hidden, 1);
    EXPECT_EQ(mouse_pressed(0), 0);

    // Initialised again with the cursor shown: the reset hides it, and the
    // layer knows, so the next show shows it.
    mouse_show();
    EXPECT_EQ(mouse_init(), 1);
    EXPECT_EQ(mouse_hidden, 1);
    EXPECT_FALSE(pc::mouse_cursor_visible());
    mouse_show();
    EXPECT_TRUE(pc::mouse_cursor_visible());
}

TEST(MouseLayer, InitWithoutADriverLeavesThePresentFlag) {
    testing::Session s(testing::machine(pc::Adapter::VGA, -1, /*mouse=*/false));
    // A value other than 0 is planted so that the 0 expected below can only come from mouse_init
    // writing it.
    mouse_buttons = 2;
    EXPECT_EQ(mouse_init(), 0);
    EXPECT_EQ(mouse_present, 0);
    EXPECT_EQ(mouse_buttons, 0);
}

// A cell is the pixel position divided by its size, plus 1. Rows are 8 pixels high throughout, and
// the column divisor is the case's scale: in mode 3, x 639 gives 639 / 8 + 1 = 80 and y 199 gives
// 25; in mode 1, 639 / 16 + 1 = 40; in mode 4, 100 / 2 + 1 = 51.
TEST(MouseLayer, DriverPositionsReadAsCellsByTheColumnScaleOfTheMode) {
    struct Case {
        uint8_t mode;
        int x, y, row, col, scale;
    } cases[] = {
        {0x03, 639, 199, 25, 80, 8}, {0x02, 8, 8, 2, 2, 8},      {0x01, 639, 0, 1, 40, 16},
        {0x00, 16, 15, 2, 2, 16},    {0x04, 100, 0, 1, 51, 2},   {0x05, 1, 0, 1, 1, 2},
        {0x0D, 100, 0, 1, 7, 16},    {0x06, 100, 0, 1, 101, 1},  {0x12, 639, 0, 1, 640, 1},
        {0x13, 7, 0, 1, 8, 1},       {0x07, 100, 199, 25, 13, 8},
    };
    for (const Case& c : cases) {
        testing::Session s;
        mouse_init();
        // The mode changes after mouse_init, so a scale fixed at initialisation would be the same
        // for each case and could not match a table that needs 8, 16, 2 and 1.
        bios_set_mode(c.mode);
        pc::mouse_move(c.x, c.y);
        Status st = status();
        // The cast makes the message print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(mouse_col_scale, c.scale) << "mode " << int(c.mode);
        EXPECT_EQ(st.row, c.row) << "mode " << int(c.mode);
        EXPECT_EQ(st.col, c.col) << "mode " << int(c.mode);
    }
}

TEST(MouseLayer, GotoThenStatusGivesBackTheCellInEveryTextMode) {
    struct Mode {
        pc::Adapter adapter;
        uint8_t mode;
        int columns;
    } modes[] = {{pc::Adapter::VGA, 0, 40},
                 {pc::Adapter::VGA, 1, 40},
                 {pc::Adapter::VGA, 2, 80},
                 {pc::Adapter::VGA, 3, 80},
                 {pc::Adapter::MDA, 7, 80}};
    for (const Mode& m : modes) {
        testing::Session s(testing::machine(m.adapter, m.mode));
        mouse_init();
        // Two opposite corners, a middle cell and an odd one: an error of one in either direction
        // of the conversion, or a wrong column width, shows up in at least one of them.
        for (auto [row, col] : std::vector<std::pair<int, int>>{{1, 1}, {25, m.columns}, {12, m.columns / 2}, {7, 3}}) {
            mouse_goto(row, col);
            Status st = status();
            EXPECT_EQ(st.row, row) << "mode " << int(m.mode);
            EXPECT_EQ(st.col, col) << "mode " << int(m.mode);
        }
    }
}

// The driver keeps a show/hide counter and draws the cursor only at 0. If the three hides below
// all reached it, the counter would stand at -3 and the single show would bring it only to -2,
// still hidden.
TEST(MouseLayer, ShowAndHideAlternateSoTheDriverCounterNeverDrifts) {
    testing::Session s;
    mouse_init();
    mouse_show();
    mouse_hide();
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_TRUE(pc::mouse_cursor_visible()) << "one show undoes any number of hides";
    uint32_t before = driver_calls();
    mouse_show();
    mouse_show();
    EXPECT_EQ(driver_calls(), before) << "already shown: no driver call";
    mouse_hide();
    mouse_hide();
    EXPECT_EQ(driver_calls(), before + 1);
    EXPECT_FALSE(pc::mouse_cursor_visible());
    mouse_show();
    EXPECT_TRUE(pc::mouse_cursor_visible());
}

// Presses and releases are counted apart and per button, and asking for a count clears that count
// alone: after the presses are read down to 0, the three releases are still there.
TEST(MouseLayer, PressAndReleaseCountsSinceTheLastAsk) {
    testing::Session s;
    mouse_init();
    for (int i = 0; i < 3; ++i) {
        pc::mouse_button(1, true);
        pc::mouse_button(1, false);
    }
    EXPECT_EQ(mouse_pressed(1), 3);
    EXPECT_EQ(mouse_pressed(1), 0);
    EXPECT_EQ(mouse_released(1), 3);
    EXPECT_EQ(mouse_released(1), 0);
    EXPECT_EQ(mouse_pressed(0), 0);
}

// The arguments are top, left, bottom, right, in cells. Positions outside are pulled to the
// nearest edge cell, while 300,100 lies inside and reads unchanged as 100 / 8 + 1 = 13 and 300 / 8
// + 1 = 38.
TEST(MouseLayer, ConfineKeepsThePointerInsideTheCellsEdgesIncluded) {
    testing::Session s;
    mouse_init();
    mouse_confine(5, 10, 20, 70);
    struct Case {
        int x, y, row, col;
    } cases[] = {{0, 0, 5, 10}, {639, 199, 20, 70}, {300, 100, 13, 38}};
    for (const Case& c : cases) {
        pc::mouse_move(c.x, c.y);
        Status st = status();
        EXPECT_EQ(st.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(st.col, c.col) << c.x << "," << c.y;
    }
    // A later call replaces the earlier range, so the pointer can reach the top left cell again.
    mouse_confine(1, 1, 25, 80);
    pc::mouse_move(0, 0);
    EXPECT_EQ(status().row, 1);
    EXPECT_EQ(status().col, 1);
}

// Columns are 16 pixels wide here. Limits worked out with 8 would end column 38 at x 303, which
// reads as column 19, and start column 3 at x 16, which reads as column 2.
TEST(MouseLayer, ConfineUsesTheColumnWidthOf40ColumnModes) {
    testing::Session s(testing::machine(pc::Adapter::VGA, 1));
    mouse_init();
    mouse_confine(2, 3, 10, 38);
    pc::mouse_move(639, 199);
    EXPECT_EQ(status().row, 10);
    EXPECT_EQ(status().col, 38);
    pc::mouse_move(0, 0);
    EXPECT_EQ(status().col, 3);
}

TEST(MouseLayer, StateSaveAndRestoreGiveBackPositionRangeAndCursor) {
    testing::Session s;
    mouse_init();
    mouse_confine(3, 3, 10, 10);
    mouse_goto(4, 5);
    mouse_show();
    MouseState* saved = mouse_save_state();
    ASSERT_NE(saved, nullptr);

    mouse_init();  // hides and resets everything
    mouse_goto(20, 60);
    // The restore also gives up the buffer, so the pointer must not be used after this call.
    mouse_restore_state(saved);
    EXPECT_EQ(status().row, 4);
    EXPECT_EQ(status().col, 5);
    EXPECT_TRUE(pc::mouse_cursor_visible());
    // The far corner shows that the range came back too: it stops at row 10, where a full screen
    // would give 25.
    pc::mouse_move(639, 199);
    EXPECT_EQ(status().row, 10);

    // The buffer went back to the far heap: saving again finds room.
    for (int i = 0; i < 1000; ++i) {
        MouseState* again = mouse_save_state();
        ASSERT_NE(again, nullptr) << "round " << i;
        mouse_restore_state(again);
    }
}

TEST(MouseLayer, SaveWithoutMemoryReturnsNullAndDoesNotAskTheDriverToSave) {
    testing::Session s;
    mouse_init();
    std::vector<pc::FarPtr> hog;
    // Uses up the far heap, first in large blocks and then in 16-byte ones that fill what is left.
    // A null far pointer means that an allocation failed and ends each loop.
    for (pc::FarPtr p; !((p = pc::far_alloc(4096)) == pc::FarPtr{0, 0});) hog.push_back(p);
    for (pc::FarPtr p; !((p = pc::far_alloc(16)) == pc::FarPtr{0, 0});) hog.push_back(p);
    uint32_t before = driver_calls();
    EXPECT_EQ(mouse_save_state(), nullptr);
    EXPECT_EQ(driver_calls(), before + 1) << "only the size was asked";
    for (pc::FarPtr p : hog) pc::far_free(p);
}

TEST(MouseLayer, TextCursorMasksReachTheDriver) {
    testing::Session s;
    mouse_init();
    // The cell is ANDed with the first mask and XORed with the second: 0741 AND FFFF stays 0741,
    // and XOR 7000 makes it 7741, the same letter on another background. Hiding must put 0741
    // back.
    pc::pokew({0xB800, 0}, 0x0741);
    mouse_goto(1, 1);
    mouse_text_cursor(0, 0xFFFF, 0x7000);
    mouse_show();
    EXPECT_EQ(testing::cell_at(1, 1), 0x7741);
    mouse_hide();
    EXPECT_EQ(testing::cell_at(1, 1), 0x0741);
}

}  // namespace
}  // namespace vyx
