// One look at the input devices, for the idle rule (shared by the keyboard
// BIOS and the mouse driver).
#pragma once

#include "pc/machine.h"

namespace vyx::pc {

// A program that waits for input asks the keyboard whether a keystroke is
// ready and the mouse driver for the presses of one button and then another.
// Those questions, asked one after another with no other poll in between and
// each at most once, are one look: one poll of the idle rule, so a single
// key test is not taken for a program that has been idle a while. `part`
// names what is asked (one of the bits below); `found` whether it had input,
// which always counts as a changed poll.
void input_look(PollKind kind, unsigned part, bool found);
// Forgets the look under way (power-on).
void reset_input_look();

constexpr unsigned LOOK_KEYBOARD = 1u << 0;
constexpr unsigned look_presses(unsigned button) { return 1u << (1 + (button < 8 ? button : 8)); }
constexpr unsigned look_releases(unsigned button) { return 1u << (10 + (button < 8 ? button : 8)); }

}  // namespace vyx::pc
