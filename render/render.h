// The emulated screen as the display adapter draws it: the card's character
// cell and ROM font, its palette, blinking or bright backgrounds, the
// monochrome attributes and the hardware cursor, as an RGB image.
//
// The renderer reads the PC only (video memory, the card's registers through
// pc::display_state, the adapter); it knows nothing of windows or hosts.
// Rendering is split in two so that a caller can keep or compare what it
// rendered: capture() takes the displayed page and the card's settings out of
// the running PC, render() turns such a capture into pixels and touches no
// global state except the fonts, which are loaded once on first use.
//
// Geometry, per adapter (cell width x height in dots):
//   MDA   9 x 14                        (720 x 350 at 80 x 25)
//   CGA   8 x 8                         (640 x 200)
//   EGA   8 x 14, 8 x 8 at 43 rows      (640 x 350, 640 x 344)
//   VGA   9 x 16, 9 x 14 at 28 rows, 9 x 8 at 50 rows (720 x 400 ...)
//   MCGA  8 x 16                        (640 x 400)
// Fonts: the MDA's own; the CGA's 8 x 8 (also the EGA's and VGA's at 43/50
// rows); the EGA's 8 x 14 (also the VGA's at 28 rows); the VGA's 8 x 16 with
// the glyphs its BIOS replaces in nine-dot modes; the 8 x 16 on the MCGA.
// The nine-dot cells (MDA, VGA) repeat the eighth dot into the ninth for the
// line-drawing codes C0h-DFh and leave it background for every other code.
// 40-column modes are drawn at double width (each dot twice), so the image
// is as wide as in 80 columns. The image is rows x cell height lines high.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/video_bios.h"
#include "vyx/screenshot.h"


namespace vyx::render {

// ---------------------------------------------------------------- what is rendered

// The displayed page and the card's settings at one moment.
struct Screen {
    pc::Adapter adapter = pc::Adapter::VGA;
    pc::DisplayState display;     // mode, rows, columns, cell height, cursor, blink
    std::vector<uint16_t> cells;  // rows x columns, row by row; character low, attribute high
    uint16_t cell(int row, int col) const { return cells[size_t(row) * display.cols + col]; }
};

// The displayed page of the running PC. While the PC is off, or in a
// graphics mode, the capture has no cells (display.text false).
Screen capture();

// Phases (what blinks) and Image: vyx/screenshot.h.

// The phases as the card shows them `time_ns` after power-on: the cursor
// blinks every 16 frames (8 on, 8 off) and characters every 32 (16 on, 16
// off), at the adapter's frame rate (MDA 50 Hz, CGA/EGA 60 Hz, VGA/MCGA 70 Hz).
Phases phases_at(uint64_t time_ns, pc::Adapter adapter);

// ---------------------------------------------------------------- geometry

struct Geometry {
    int columns = 0, rows = 0;
    int cell_width = 8;    // dots per character, 8 or 9 (before doubling)
    int cell_height = 8;   // scan lines per character
    int dot_width = 1;     // image pixels per dot across: 2 in 40-column modes
    int width = 0, height = 0;  // the image, in pixels
};

// The image size for a capture. A graphics mode (no cells) gives the size
// its text would take, rendered all black; a PC that is off gives 0 x 0.
Geometry geometry(const Screen& screen);

// ---------------------------------------------------------------- the image

// Thrown when the PC fonts cannot be loaded: the message names the Debian
// package (fonts-pc) and the file looked for.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Renders a capture into `out`, reusing its buffer (the per-frame path of a
// window host). Throws FontError when the fonts are missing.
void render(const Screen& screen, const Phases& phases, Image& out);
Image render(const Screen& screen, const Phases& phases = {});
// capture() and render() in one: render_current (vyx/screenshot.h).

// Whether the fonts load; when not, `why` gets the message FontError carries.
bool fonts_available(std::string* why = nullptr);

}  // namespace vyx::render

