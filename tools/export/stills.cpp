/*
 * Gives frames their durations through two slots: the newest image waits for the next frame's
 * time, then settle() merges it into the held still or sends that still out and takes its place.
 * finish() must come last, or both slots are lost.
 */
#include "tools/export/stills.h"

#include <utility>

namespace vyx::tools {

void StillMaker::settle(uint64_t delay_ns) {
    if (have_still_ && still_.image == frame_image_) {
        still_.delay_ns += delay_ns;
        return;
    }
    if (have_still_) out_(still_);
    // The move gives frame_image_ away, so add() refills it and finish() clears have_frame_
    // straight after.
    still_ = {std::move(frame_image_), delay_ns};
    have_still_ = true;
}

void StillMaker::add(const host::Frame& f) {
    if (have_frame_) settle(f.at_ns - frame_at_);
    render::Screen s;
    s.adapter = f.adapter;
    s.display = f.display;
    s.cells = f.cells;
    frame_image_ = render::render(s, {});
    frame_at_ = f.at_ns;
    have_frame_ = true;
}

void StillMaker::finish() {
    if (have_frame_) settle(last_ns_);
    have_frame_ = false;
    if (have_still_) out_(still_);
    have_still_ = false;
}

std::vector<Still> render_frames(const std::vector<host::Frame>& frames, uint64_t last_ns) {
    std::vector<Still> stills;
    StillMaker maker([&stills](const Still& s) { stills.push_back(s); }, last_ns);
    for (const host::Frame& f : frames) maker.add(f);
    maker.finish();
    return stills;
}

}  // namespace vyx::tools
