// Where the devices and the machine tell the session's recording, replay
// and frame watch what happens (the pc layer only).
#pragma once
#include <cstdint>

#include "pc/record.h"

namespace vyx::pc {

// Whether input the host delivers reaches the PC now: not while a replay
// still has events to deliver, unless the replay itself delivers it.
bool host_input_admitted();
// An input event has reached the PC: the recording notes it.
void note_input(InputKind kind, int a = 0, int b = 0);

// Power-on has installed every service and the host has attached its
// streams: the armed recording, replay and frame watch start.
void session_powered_on();
// At the end of every poll: replayed events that are due reach the PC.
void session_after_poll();
// Before the host idles, waiting for the PollKind bits `waiting`: the
// earliest moment a replayed event is due (NEVER when none), and a frame
// for a changed screen.
uint64_t session_next_input_ns(unsigned waiting);
void session_before_idle(unsigned waiting);
// A poll begins: counted, and a frame when one is due while the program is
// busy.
void session_poll_started();
// The program ends with `status`.
void session_exit(int status);
// Power-off begins (before the exit routines): the session's recording,
// replay and frame watch end.
void session_powered_off();

}  // namespace vyx::pc
