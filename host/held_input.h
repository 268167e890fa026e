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

}  // namespace vyx::host
