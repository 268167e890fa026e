// The mouse driver: interrupt 33h services and the software text cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "tests/pc/service_call.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using testing::mouse;

struct Position {
    int x, y, buttons;
};
Position where() {
    Position p{};
    pc::mouse_position(p.x, p.y, p.buttons);
    return p;
}

// A cell of the displayed page 0 of an 80-column colour screen (0-based).
pc::FarPtr cell(int row, int col) { return {0xB800, static_cast<uint16_t>((row * 80 + col) * 2)}; }

TEST(MouseDriver, ResetFindsThreeButtonsAndPutsAHiddenPointerMidScreen) {
    testing::Session s;
    pc::mouse_move(5, 5);
    pc::Regs r = mouse(0);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(where().x, 320);
    EXPECT_EQ(where().y, 100);
    EXPECT_FALSE(pc::mouse_cursor_visible());
    r = mouse(3);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 100);
}

TEST(MouseDriver, NoDriverAnswersNothing) {
    testing::Session s(testing::machine(pc::Adapter::VGA, -1, /*mouse=*/false));
    EXPECT_EQ(mouse(0).ax, 0);
    EXPECT_FALSE(pc::mouse_installed());
    pc::mouse_button(0, true);  // the host's moves and presses go nowhere
    EXPECT_EQ(where().buttons, 0);
}

TEST(MouseDriver, RangesTakeTheirBoundsInEitherOrderAndHoldThePointer) {
    testing::Session s;
    mouse(7, 0, 400, 80);   // x from 80 to 400, given high first
    mouse(8, 0, 40, 120);   // y from 40 to 120, given low first
    struct Case {
        int x, y, want_x, want_y;
    } cases[] = {{0, 0, 80, 40}, {639, 199, 400, 120}, {200, 60, 200, 60}, {-50, 1000, 80, 120}};
    for (const Case& c : cases) {
        pc::mouse_move(c.x, c.y);
        EXPECT_EQ(where().x, c.want_x) << "moved to " << c.x << "," << c.y;
        EXPECT_EQ(where().y, c.want_y) << "moved to " << c.x << "," << c.y;
    }
    mouse(4, 0, 1000, 0);  // set position: kept in the range too
    EXPECT_EQ(where().x, 400);
    EXPECT_EQ(where().y, 40);
}

TEST(MouseDriver, TheCursorShowsOnlyWhenShowsHaveCaughtUpWithHides) {
    testing::Session s;
    EXPECT_FALSE(pc::mouse_cursor_visible()) << "hidden after a reset";
    mouse(1);
    EXPECT_TRUE(pc::mouse_cursor_visible());
    mouse(1);  // a show at the top level changes nothing
    mouse(2);
    EXPECT_FALSE(pc::mouse_cursor_visible());
    mouse(2), mouse(2);
    mouse(1), mouse(1);
    EXPECT_FALSE(pc::mouse_cursor_visible()) << "three hides need three shows";
    mouse(1);
    EXPECT_TRUE(pc::mouse_cursor_visible());
}

TEST(MouseDriver, PressAndReleaseCountersRestartWhenRead) {
    testing::Session s;
    pc::mouse_move(16, 24);
    pc::mouse_button(1, true);
    pc::mouse_button(1, false);
    pc::mouse_move(40, 48);
    pc::mouse_button(1, true);
    pc::mouse_button(1, true);  // already down: not another press
    pc::mouse_button(0, true);

    pc::Regs r = mouse(5, 1);
    EXPECT_EQ(r.bx, 2);
    EXPECT_EQ(r.ax, 3) << "both buttons held";
    EXPECT_EQ(r.cx, 40) << "where the last press was";
    EXPECT_EQ(r.dx, 48);
    EXPECT_EQ(mouse(5, 1).bx, 0);
    EXPECT_EQ(mouse(5, 0).bx, 1);
    EXPECT_EQ(mouse(6, 1).bx, 1);
    EXPECT_EQ(mouse(6, 1).bx, 0);
    EXPECT_EQ(mouse(5, 7).bx, 0) << "no such button";
}

TEST(MouseDriver, AKeyTestAndTheButtonCountsAfterItAreOneLookAtTheInput) {
    // A wait in a loop of "key ready? right pressed? left pressed?" polls
    // once per pass, and its idle point says it waits for the keyboard and
    // the mouse (held as the library's own wait, so that it has no time
    // limit).
    testing::Session s;
    pc::LibraryWait wait;
    s->push_step(host::Headless::AT_IDLE, "nothing", [] {});
    s->push_step(host::Headless::AT_IDLE, "nothing", [] {});
    int passes_done = 0;
    std::string message;
    try {
        for (;; ++passes_done) {
            pc::Regs r;
            r.set_ah(0x01);
            pc::int86(0x16, r);
            mouse(5, 1);
            mouse(5, 0);
        }
    } catch (const host::ScriptExhausted& e) {
        message = e.what();
    }
    EXPECT_EQ(passes_done, 8) << "idle every third pass: two steps, then nothing left";
    EXPECT_NE(message.find("waits for the keyboard, the mouse with no time limit"), std::string::npos) << message;
    EXPECT_EQ(mouse(5, 0).bx, 0) << "asking for a button again starts a new look";
}

TEST(MouseDriver, StateSavedThroughEsDxComesBackWhole) {
    testing::Session s;
    uint16_t size = mouse(21).bx;
    ASSERT_GT(size, 0);
    pc::FarPtr buffer = pc::far_alloc(size);
    mouse(7, 0, 100, 300);
    mouse(4, 0, 200, 50);
    mouse(1);
    pc::mouse_button(0, true);
    mouse(22, 0, 0, buffer.off, buffer.seg);

    mouse(0);  // everything back to the reset state
    pc::mouse_move(600, 190);
    mouse(23, 0, 0, buffer.off, buffer.seg);
    EXPECT_EQ(where().x, 200);
    EXPECT_EQ(where().y, 50);
    EXPECT_TRUE(pc::mouse_cursor_visible());
    EXPECT_EQ(mouse(5, 0).bx, 1) << "the counters come back too";
    pc::mouse_move(0, 0);
    EXPECT_EQ(where().x, 100) << "and the range";

    // A buffer this driver did not fill changes nothing.
    pc::FarPtr junk = pc::far_alloc(size);
    for (uint16_t i = 0; i < size; ++i) pc::pokeb(junk + i, 0xA5);
    mouse(23, 0, 0, junk.off, junk.seg);
    EXPECT_EQ(where().x, 100);
    EXPECT_TRUE(pc::mouse_cursor_visible());
}

TEST(MouseDriver, TheSoftwareCursorMarksTheCellUnderThePointerAndGivesItBack) {
    testing::Session s;
    pc::pokew(cell(3, 10), 0x1741);  // 'A', white on blue
    pc::pokew(cell(4, 12), 0x2E42);  // 'B', yellow on green
    pc::mouse_move_cell(3, 10);
    EXPECT_EQ(pc::peekw(cell(3, 10)), 0x1741) << "not drawn while hidden";
    mouse(1);
    EXPECT_EQ(pc::peekw(cell(3, 10)), (0x1741 & 0x77FF) ^ 0x7700) << "default masks swap the colours";
    pc::mouse_move_cell(4, 12);
    EXPECT_EQ(pc::peekw(cell(3, 10)), 0x1741) << "the cell is given back";
    EXPECT_EQ(pc::peekw(cell(4, 12)), (0x2E42 & 0x77FF) ^ 0x7700);

    mouse(10, 0, 0x00FF, 0x4F00);  // screen mask keeps the character, cursor mask paints white on red
    EXPECT_EQ(pc::peekw(cell(4, 12)), 0x4F42);
    mouse(2);
    EXPECT_EQ(pc::peekw(cell(4, 12)), 0x2E42);

    mouse(10, 1, 6, 7);  // the hardware cursor draws nothing in video memory
    mouse(1);
    EXPECT_EQ(pc::peekw(cell(4, 12)), 0x2E42);
}

TEST(MouseDriver, DrawingUnderAShownCursorLosesTheDrawingWhenTheCursorMoves) {
    // As on a PC: the driver puts back the cell it saved, not what the
    // program wrote there meanwhile; that is why programs hide it first.
    testing::Session s;
    pc::pokew(cell(0, 0), 0x0720);
    pc::mouse_move_cell(0, 0);
    mouse(1);
    pc::pokew(cell(0, 0), 0x0758);  // 'X' written over the marked cell
    pc::mouse_move_cell(1, 1);
    EXPECT_EQ(pc::peekw(cell(0, 0)), 0x0720);
}

TEST(MouseDriver, AModeSetClearsTheMarkedCellAndTheDriverDoesNotPutItBack) {
    testing::Session s;
    pc::pokew(cell(0, 0), 0x1741);
    pc::mouse_move_cell(0, 0);
    mouse(1);
    pc::Regs r;
    r.ax = 0x0001;  // 40-column text: the screen is cleared
    pc::int86(0x10, r);
    uint16_t blank = pc::peekw(cell(0, 0));
    pc::mouse_move_cell(2, 2);
    EXPECT_EQ(pc::peekw(cell(0, 0)), blank);
}

TEST(MouseDriver, HostCellMovesUseTheColumnWidthOfTheMode) {
    struct Case {
        uint8_t mode;
        int row, col, x, y;
    } cases[] = {{0x03, 24, 79, 632, 192}, {0x01, 10, 39, 624, 80}, {0x00, 1, 1, 16, 8}, {0x02, 2, 2, 16, 16}};
    for (const Case& c : cases) {
        testing::Session s;
        pc::Regs r;
        r.ax = c.mode;
        pc::int86(0x10, r);
        mouse(0);
        pc::mouse_move_cell(c.row, c.col);
        EXPECT_EQ(where().x, c.x) << "mode " << int(c.mode);
        EXPECT_EQ(where().y, c.y) << "mode " << int(c.mode);
    }
}

}  // namespace
}  // namespace vyx
