/** @file
 * Pictures of the emulated screen (C++ only), in a build with the renderer
 * (this header is installed only then): the displayed page as the card
 * draws it, its blink and cursor phases chosen, saved in the format a file
 * name asks for or taken as an image, and a PNG file read back. With the
 * headless session of vyx/headless.h. A C file that includes this header
 * sees nothing of it. */
#ifndef VYX_SCREENSHOT_H
#define VYX_SCREENSHOT_H

#ifdef __cplusplus
#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace vyx::render {

/** The two things that blink on the card. */
struct Phases {
    bool blink_on = true;  /**< in the half of the character-blink period that shows blinking characters */
    bool cursor_on = true; /**< in the half of the cursor-blink period that draws the cursor */
};

/** An image: 8-bit RGB, 3 bytes per pixel, rows top to bottom with no
 * padding. */
struct Image {
    int width = 0;            /**< in pixels */
    int height = 0;           /**< in pixels */
    std::vector<uint8_t> rgb; /**< the pixels */

    /** 0xRRGGBB of the pixel at (x, y). */
    uint32_t pixel(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    /** The same size and pixels. */
    bool operator==(const Image&) const = default;
};

/** The displayed page of the running PC as the card draws it (0 x 0 while
 * the PC is off). Throws std::runtime_error when the PC fonts (the Debian
 * package fonts-pc) cannot be loaded. */
Image render_current(const Phases& phases = {});

/** Writes the displayed screen to `path`: ".png" the rendered image, ".ans"
 * ANSI text in the card's colours, ".txt" plain text (both UTF-8). Throws
 * std::runtime_error (the file, the fonts, libpng) and std::invalid_argument
 * for another ending. */
void save_screenshot(const std::string& path, const Phases& phases = {});

/** Reads a PNG file as 8-bit RGB (palette, grey, alpha and 16-bit images
 * turned into it, alpha dropped). Throws std::runtime_error. */
Image read_png(const std::string& path);

}  // namespace vyx::render

#pragma GCC visibility pop

#endif
#endif
