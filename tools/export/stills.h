// A session's frames (host/frame_log.h) rendered as the card drew them, as
// the stills of an animation (render/gif.h).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "host/frame_log.h"
#include "render/gif.h"
#include "render/render.h"

namespace vyx::tools {

using render::encode_gif;
using render::GifStream;
using render::Still;

// Frames rendered one at a time into stills, each shown until the next;
// alike images in a row become one still shown for their time together. A
// still goes to `out` once the next different one (or the end) shows how
// long it lasts.
class StillMaker {
  public:
    StillMaker(std::function<void(const Still&)> out, uint64_t last_ns) : out_(std::move(out)), last_ns_(last_ns) {}
    void add(const host::Frame& f);
    void finish();

  private:
    void settle(uint64_t delay_ns);
    std::function<void(const Still&)> out_;
    uint64_t last_ns_;
    bool have_frame_ = false;
    uint64_t frame_at_ = 0;
    render::Image frame_image_;
    bool have_still_ = false;
    Still still_;
};

// The frames rendered, each shown until the next; the last for `last_ns`.
// Throws render::FontError when the fonts are missing.
std::vector<Still> render_frames(const std::vector<host::Frame>& frames, uint64_t last_ns);

}  // namespace vyx::tools
