// delay of a ported DOS program (vyx/dos.h): the library's own pause of
// timer channel 2, repeated for the milliseconds asked.
#define VYX_PREFIXED 1
#include "vyx/dos.h"

#include "pc/machine.h"
#include "video/delay.h"

namespace vyx::dos {

void delay(unsigned ms) {
    // Short pauses of timer channel 2 until the PC's clock has passed the
    // end: pit_delay's own count is of its windows, not of milliseconds.
    const uint64_t end = pc::now_ns() + uint64_t(ms) * (pc::NS_PER_SECOND / 1000);
    while (pc::now_ns() < end) pit_delay(1);
}

}  // namespace vyx::dos
