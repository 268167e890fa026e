#include <gtest/gtest.h>

#include "host/screen.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/video_bios.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using pc::Adapter;
using pc::Regs;
using testing::Session;

Regs bios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

TEST(VideoBiosSmoke, ModeAndCursor) {
    Session s(testing::machine(Adapter::VGA));
    Regs r = bios(0x0F00);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 80);
    bios(0x0200, 0, 0, 0x0509);
    r = bios(0x0300);
    EXPECT_EQ(r.dx, 0x0509);
    EXPECT_EQ(r.cx, 0x0607);
}

}  // namespace
}  // namespace vyx
