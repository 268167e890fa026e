// Console capture is declared in the window layer's public header; its
// handler takes the PC's register block.
#pragma once
#include "pc/regs.h"
#include "vyx/window.h"
