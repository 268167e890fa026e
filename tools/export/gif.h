// A session's screens as an animated GIF, each frame rendered as the card
// drew it (render/): every frame keeps the colours of its own image (a text
// screen has at most 16), only the rectangle that changed is stored, and
// each frame shows until the next one's PC time. The animation loops.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/frame_log.h"
#include "render/render.h"

namespace vyx::tools {

// One image of an animation, shown for `delay_ns`.
struct Still {
    render::Image image;
    uint64_t delay_ns;
};

// The GIF file's bytes. Images of more than 256 colours keep the first 256
// and take the nearest of them for the rest.
std::vector<uint8_t> encode_gif(const std::vector<Still>& stills);

// The same a still at a time, for a session of any length: `out` gets the
// file's bytes as they are made. The header's size is the largest image
// added, known only at the end: `size_patch()` gives the four bytes that go
// at `SIZE_AT` once `finish()` has been called (encode_gif puts them there;
// a file written as it goes is patched there).
class GifStream {
  public:
    static constexpr size_t SIZE_AT = 6;
    explicit GifStream(std::function<void(const std::vector<uint8_t>&)> out);
    void add(const Still& still);
    void finish();
    std::vector<uint8_t> size_patch() const;

  private:
    std::function<void(const std::vector<uint8_t>&)> out_;
    render::Image before_;
    bool have_before_ = false;
    int width_ = 1, height_ = 1;
};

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
