// A session's screens as an asciicast (version 2): the file the common
// terminal-session players play. A header line (a JSON object: version,
// width, height, title), then one JSON array per frame: [seconds, "o",
// what a terminal is sent to show it] - only the rows that changed, in the
// card's own colours (24-bit SGR), and the cursor as the card shows it.
#pragma once
#include <string>
#include <vector>

#include "host/frame_log.h"

namespace vyx::tools {

// The whole file. The size is the largest screen of the session; times run
// from the first frame.
std::string asciicast(const std::vector<host::Frame>& frames, const std::string& title);

// The same file a line at a time, for a session of any length: the header
// (the largest screen found beforehand), then each frame's line in turn.
class CastWriter {
  public:
    CastWriter(int width, int height, const std::string& title);
    const std::string& header() const { return header_; }
    std::string frame(const host::Frame& f);

  private:
    std::string header_;
    bool first_ = true;
    uint64_t start_ = 0;
    std::vector<std::string> shown_;
    int shown_rows_ = -1, shown_cols_ = -1;
};

// `text` as a JSON string, quotes included.
std::string json_string(const std::string& text);

}  // namespace vyx::tools
