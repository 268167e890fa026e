// PNG files of rendered screens (8-bit RGB, through libpng).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/render.h"

namespace vyx::render {

// Thrown when a PNG cannot be written or read; the message names the file
// and what went wrong.
struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The image as a PNG file's bytes, compressed at the highest level: a
// palette image (1, 2, 4 or 8 bits a pixel) when it has at most 256 colours,
// as every rendered text screen does, else 8-bit RGB.
std::vector<uint8_t> encode_png(const Image& image);
// Writes the image to `path` (replacing the file). Throws PngError.
void write_png(const Image& image, const std::string& path);
// Reads any PNG libpng reads: read_png (vyx/screenshot.h), which throws
// PngError.
Image decode_png(const std::vector<uint8_t>& bytes);

}  // namespace vyx::render

