// The files a session reads and writes by the settings.
#pragma once
#include "pc/machine.h"

namespace vyx::host {

// Reads VYX_REPLAY, VYX_RECORD and VYX_FRAMES before the PC powers on: a
// replay's recording sets `config` to its recorded machine (a file that is
// not a recording ends the program, status 2, naming the line at fault); a
// recording and a frame log are created for their owner only, and one that
// cannot be written is said and left out.
void start_session_files(pc::Config& config);
// Whether this session replays a recording.
bool replaying();

}  // namespace vyx::host
