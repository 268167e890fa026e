// Comparing a screenshot of the window with the renderer's own image of an
// emulated screen, whatever the card's blink phases at the moment of the shot.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/layout.h"
#include "render/render.h"
#include "tests/host/window/xvfb/x_session.h"

namespace vyx::testing::x {

// The screen in each of the card's four blink phases.
std::vector<render::Image> pictures_of(const render::Screen& screen);

// Pixels of `image` that the window does not show where the picture lies:
// each pixel of the image is looked at in the middle of the block of window
// pixels it is scaled to. -1 when the shot is empty.
long differing_pixels(const Shot& shot, const render::Image& image, host::Aspect aspect);

// Takes screenshots until one shows one of `pictures`, for `seconds` at most.
// A failure says how far the last shot was off and keeps it as a PPM file
// for a look.
::testing::AssertionResult window_shows(const Server& server, const std::string& window,
                                        const std::vector<render::Image>& pictures,
                                        host::Aspect aspect = host::Aspect::SQUARE,
                                        double seconds = 10);

}  // namespace vyx::testing::x
