// A log of the screens a session showed: each frame the displayed page and
// the card's settings at a PC time, as a viewer would have seen it change.
// A program writes it with VYX_FRAMES=FILE; vyx-export turns it into an
// asciicast or an animated GIF. The file is this system's own: a line
// "vyx-frames 1", then for each frame a fixed little-endian record (see
// frame_log.cpp) and the cells.
#pragma once
#include <cstdint>
#include <cstdio>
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

// Reads a whole log held in memory; nullopt with `error` set when it is not
// one or is cut short in a frame.
std::optional<std::vector<Frame>> parse_frame_log(std::string_view bytes, std::string& error);

// Reads a log from a file a frame at a time, so that a log of any length
// (or an endless input) costs one frame of memory. The start is checked
// first: a file that is not a log is refused after its first bytes.
class FrameLogReader {
  public:
    explicit FrameLogReader(std::FILE* in) : in_(in) {}
    // The next frame: false at the end of the log, or on a fault, which
    // `error()` then says ("" at a clean end).
    bool next(Frame& f);
    const std::string& error() const { return error_; }
    size_t frames_read() const { return count_; }

  private:
    std::FILE* in_;
    bool started_ = false, done_ = false;
    size_t count_ = 0;
    std::string error_;
};

// Watches the next session's frames (pc::watch_frames_next_session) and
// gives each frame's bytes, the log's start first, to `sink`.
void log_frames_next_session(std::function<void(std::string_view)> sink);

}  // namespace vyx::host
