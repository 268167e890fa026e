// The colour adapters' status port 3DAh: bit 3 is 1 during vertical
// retrace and bit 0 while the display is blanked (retrace or the end of a
// scan line), both following the PC's clock at the card's frame rate.
#include "pc/machine.h"
#include "pc/video_state.h"

namespace vyx::pc::video {

namespace {

constexpr uint16_t STATUS_PORT = 0x3DA;
constexpr uint8_t STATUS_DISPLAY_OFF = 0x01;
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;

// Each frame begins with its vertical retrace.
bool in_vertical_retrace(const AdapterInfo& c, uint64_t t) { return t % c.frame_ns < c.retrace_ns; }

// The display is off for the last fifth of every scan line.
bool in_horizontal_blank(const AdapterInfo& c, uint64_t t) {
    uint64_t line_ns = c.frame_ns / c.scan_lines_total;
    return (t % c.frame_ns) % line_ns >= line_ns * 4 / 5;
}

// When bit 3 next changes: the end of this retrace, or the next frame.
uint64_t next_retrace_edge(uint64_t now) {
    const AdapterInfo& c = *regs().card;
    uint64_t frame_start = now - now % c.frame_ns;
    return in_vertical_retrace(c, now) ? frame_start + c.retrace_ns : frame_start + c.frame_ns;
}

// Every read is a poll; it changes its answer when bit 3 differs from the
// read before. A read that finds bit 3 set after one that found it clear
// has waited for a retrace.
uint8_t read_status(uint16_t) {
    Registers& hw = regs();
    const AdapterInfo& c = *hw.card;
    uint64_t t = now_ns();
    bool vertical = in_vertical_retrace(c, t);
    // A program that polls the port never misses a retrace on the PC, short
    // as it is (1.2 ms). Between two reads that saw none, a retrace began:
    // the second read sees it, even when the host let the program run late
    // (a real-time host woken after the retrace ended), so that a wait for
    // a retrace takes one frame as on the card, not two or more.
    if (!vertical && hw.last_retrace_bit == 0 && t / c.frame_ns > hw.last_status_read_ns / c.frame_ns)
        vertical = true;
    hw.last_status_read_ns = t;
    uint8_t status = vertical ? STATUS_VERTICAL_RETRACE : 0;
    if (vertical || in_horizontal_blank(c, t)) status |= STATUS_DISPLAY_OFF;

    int bit = vertical ? 1 : 0;
    bool changed = hw.last_retrace_bit >= 0 && bit != hw.last_retrace_bit;
    if (hw.last_retrace_bit == 0 && bit == 1) ++stats().retrace_waits;
    hw.last_retrace_bit = bit;
    poll(POLL_RETRACE, changed);
    return status;
}

}  // namespace

void install_status_port() {
    if (regs().card->colour_text_size == 0) return;  // the MDA has no colour status port
    register_port(STATUS_PORT, read_status, nullptr);
    set_next_event(POLL_RETRACE, next_retrace_edge);
}

}  // namespace vyx::pc::video
