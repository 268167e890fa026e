// A log of the screens a session showed: each frame the displayed page and
// the card's settings at a PC time, as a viewer would have seen it change.
// A program writes it with VYX_FRAMES=FILE; vyx-export turns it into an
// asciicast or an animated GIF. The file is this system's own: a line
// "vyx-frames 1", then for each frame a fixed little-endian record (see
// frame_log.cpp) and the cells.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/video_bios.h"

namespace vyx::host {

struct Frame {
    uint64_t at_ns = 0;  // PC time since power-on
    pc::Adapter adapter = pc::Adapter::VGA;
    pc::DisplayState display;
    std::vector<uint16_t> cells;  // rows x cols, character low, attribute high (none in graphics modes)
    bool operator==(const Frame&) const;
};

// The running PC's displayed page now.
Frame current_frame();

// The log's first bytes, and one frame's bytes.
std::string frame_log_start();
std::string encode_frame(const Frame& f);

// Reads a whole log; nullopt with `error` set when it is not one or is cut
// short in a frame.
std::optional<std::vector<Frame>> parse_frame_log(std::string_view bytes, std::string& error);

// Watches the next session's frames (pc::watch_frames_next_session) and
// gives each frame's bytes, the log's start first, to `sink`.
void log_frames_next_session(std::function<void(std::string_view)> sink);

}  // namespace vyx::host
