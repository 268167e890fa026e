// What a host has read from its user and the PC has not taken yet: keys the
// BIOS buffer (15 places) had no room for, and a quick click's release, which
// waits for the program to look at the mouse after the press.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "pc/devices.h"

namespace vyx::host {

// Keys held beyond the BIOS buffer: as many as a terminal's own input buffer
// holds; more are dropped.
inline constexpr size_t KEY_QUEUE_MAX = 4096;

// A release that came with its press waits this long at most for the
// program to look at the mouse, so that a quick click is not lost: the key
// reader takes a press whose button is already up for nothing.
inline constexpr uint64_t RELEASE_HOLD_NS = 100'000'000;

// Hands held keys to the BIOS buffer in order, as many as it has room for;
// true if any went.
inline bool hand_over_keys(std::deque<uint16_t>& keys) {
    bool any = false;
    while (!keys.empty() && pc::key_press(keys.front())) {
        keys.pop_front();
        any = true;
    }
    return any;
}

// Whether a button's release must wait yet: the program has not looked at
// the mouse since the press at `press_ns`, and the hold has not run out.
inline bool release_waits(bool release, bool looked_at, uint64_t now_ns, uint64_t press_ns) {
    return release && !looked_at && now_ns < press_ns + RELEASE_HOLD_NS;
}

// A pointer event a host has read: a move to a cell, or a button pressed or
// released there.
struct PointerEvent {
    int row = 0, col = 0;
    int button = -1;  // -1: a move
    bool down = false;
    bool on_picture = false;
};

// What a host knows of the pointer it hands to the PC: the events held, the
// buttons the PC has been told are down, whether the program has looked at
// the mouse since the last press, and when that press was.
struct HeldPointer {
    std::deque<PointerEvent> queue;
    unsigned buttons_down = 0;
    bool looked_at = false;
    uint64_t press_ns = 0;

    // Hands held events to the mouse driver in order, up to a release that
    // must wait yet (release_waits); true if any went. `now()` is the host's
    // clock in nanoseconds.
    template <class Now>
    bool hand_over(Now now) {
        bool any = false;
        while (!queue.empty()) {
            const PointerEvent m = queue.front();
            if (release_waits(m.button >= 0 && !m.down, looked_at, now(), press_ns)) break;
            queue.pop_front();
            pc::mouse_move_cell(m.row, m.col);
            any = true;
            if (m.button < 0) continue;
            const unsigned bit = 1u << m.button;
            if (m.down) {
                // A press beside the picture hits no cell; its release then
                // finds the button up and is dropped.
                if (!m.on_picture || (buttons_down & bit)) continue;
                buttons_down |= bit;
                pc::mouse_button(m.button, true);
                press_ns = now();
                looked_at = false;
            } else if (buttons_down & bit) {
                buttons_down &= ~bit;
                pc::mouse_button(m.button, false);
            }
        }
        return any;
    }
};

}  // namespace vyx::host
