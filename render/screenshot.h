// One call to save the screen of the running PC, in the format a file name
// asks for: from a test (with the headless session), a tool, or a program.
#pragma once
#include <string>

#include "render/render.h"

// Installed with the testing API: what it declares is exported from the
// shared library (which hides everything else).
#pragma GCC visibility push(default)

namespace vyx::render {

// Writes the displayed screen to `path`: ".png" the rendered image (blink
// and cursor phases as given), ".ans" ANSI text in the card's colours,
// ".txt" plain text (both UTF-8). Throws std::runtime_error (PngError,
// FontError, or a file error naming the file) and std::invalid_argument for
// another extension.
void save_screenshot(const std::string& path, const Phases& phases = {});
void save_screenshot(const Screen& screen, const std::string& path, const Phases& phases = {});

}  // namespace vyx::render

#pragma GCC visibility pop
