// Capture of console output into the top window.
#pragma once
#include "pc/memory.h"
#include "pc/regs.h"

namespace vyx {

extern pc::FarPtr con_prev;  // the interrupt 29h handler found by con_hook

int con_hook();
void con_unhook();
// The interrupt 29h handler: the character in AL.
void con_handler(pc::Regs& r);
// 1 handled (written or dropped); -1 no window, pass it on.
int con_putc(int ch);

}  // namespace vyx
