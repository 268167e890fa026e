// A session's screens as an animated GIF, each frame rendered as the card
// drew it (render/): every frame keeps the colours of its own image (a text
// screen has at most 16), only the rectangle that changed is stored, and
// each frame shows until the next one's PC time. The animation loops.
#pragma once
#include <cstdint>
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

// The frames rendered, each shown until the next; the last for `last_ns`.
// Throws render::FontError when the fonts are missing.
std::vector<Still> render_frames(const std::vector<host::Frame>& frames, uint64_t last_ns);

}  // namespace vyx::tools
