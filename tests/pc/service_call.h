// Calling a PC service from a test: an interrupt with the registers a
// service reads, every other register 0, and the registers it gives back.
#pragma once
#include <cstdint>

#include "pc/machine.h"
#include "pc/regs.h"

namespace vyx::testing {

inline pc::Regs service_call(uint8_t interrupt, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                             uint16_t dx = 0, uint16_t es = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es = es;
    pc::int86(interrupt, r);
    return r;
}

// The video BIOS, interrupt 10h.
inline pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return service_call(0x10, ax, bx, cx, dx);
}

// The mouse driver, interrupt 33h.
inline pc::Regs mouse(uint16_t service, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                      uint16_t es = 0) {
    return service_call(0x33, service, bx, cx, dx, es);
}

}  // namespace vyx::testing
