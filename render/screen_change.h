// When a host that shows the renderer's picture must draw it again: the
// screen changed, or the card's blink or cursor phase did. The window host
// and the web host redraw only then.
#pragma once
#include <algorithm>
#include <cstdint>

#include "pc/machine.h"
#include "pc/video_bios.h"
#include "render/render.h"

namespace vyx::render {

inline bool same_display(const pc::DisplayState& a, const pc::DisplayState& b) {
    return a.text == b.text && a.mode == b.mode && a.rows == b.rows && a.cols == b.cols &&
           a.page == b.page && a.start == b.start && a.char_height == b.char_height &&
           a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col &&
           a.cursor_start == b.cursor_start && a.cursor_end == b.cursor_end &&
           a.cursor_visible == b.cursor_visible && a.blink == b.blink;
}

inline bool same_screen(const Screen& a, const Screen& b) {
    return a.adapter == b.adapter && same_display(a.display, b.display) && a.cells == b.cells;
}

// Whether the picture of `s` changes with the card's blink: a cursor drawn,
// or characters with attribute bit 7 while it means blink.
inline bool blinks(const Screen& s) {
    if (!s.display.text) return false;
    if (s.display.cursor_visible) return true;
    if (!s.display.blink) return false;
    return std::any_of(s.cells.begin(), s.cells.end(), [](uint16_t c) { return (c & 0x8000) != 0; });
}

inline bool same_phases(const Phases& a, const Phases& b) {
    return a.blink_on == b.blink_on && a.cursor_on == b.cursor_on;
}

// The first moment after `now` at which the card's blink phases change. The
// card's periods are many milliseconds long; the step finds the change to
// within a millisecond's tenth.
inline uint64_t next_phase_change(uint64_t now, pc::Adapter adapter) {
    constexpr uint64_t STEP = 2'000'000, LIMIT = 2 * pc::NS_PER_SECOND;
    const Phases at_now = phases_at(now, adapter);
    uint64_t lo = now, hi = now;
    while (hi - now < LIMIT) {
        hi += STEP;
        if (!same_phases(phases_at(hi, adapter), at_now)) break;
        lo = hi;
    }
    while (hi - lo > 100'000) {
        uint64_t mid = lo + (hi - lo) / 2;
        (same_phases(phases_at(mid, adapter), at_now) ? lo : hi) = mid;
    }
    return hi;
}

}  // namespace vyx::render
