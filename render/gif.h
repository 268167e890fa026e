// Animated GIF files of rendered screens (beside png.h): every frame keeps the colours of its own image (a text
// screen has at most 16), only the rectangle that changed is stored, and
// each frame shows until the next one's PC time. The animation loops.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/render.h"

namespace vyx::render {

// One image of an animation, shown for `delay_ns`.
struct Still {
    Image image;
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
    Image before_;
    bool have_before_ = false;
    int width_ = 1, height_ = 1;
};

}  // namespace vyx::render
