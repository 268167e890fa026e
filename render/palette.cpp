/*
 * Decodes text attribute bytes into colours, blinking and underlining: look_of takes the
 * monochrome rules in mode 7, whatever the adapter, and the colour rules otherwise. Nothing is
 * kept between calls.
 */
#include "render/palette.h"

namespace vyx::render {

Look colour_look(uint8_t attr, bool blink) {
    Look l;
    l.fg = COLOUR_PALETTE[attr & 0x0F];
    // With blink on, 9Fh gives background 1 and blinks; with it off, background 9 and steady.
    l.bg = COLOUR_PALETTE[blink ? (attr >> 4) & 0x07 : attr >> 4];
    l.blinks = blink && (attr & 0x80);
    return l;
}

Look mono_look(uint8_t attr, bool blink, const MonoLevels& levels) {
    Look l;
    int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    bool intense = attr & 0x08, bit7 = attr & 0x80;
    l.blinks = blink && bit7;
    if (bg == 7 && fg == 0) {
        l.fg = 0;
        l.bg = !blink && bit7 ? levels.intense : levels.normal;
    } else if (fg != 0) {
        l.fg = intense ? levels.intense : levels.normal;
        l.underline = fg == 1;
    }
    return l;
}

Look look_of(uint8_t attr, pc::Adapter adapter, uint8_t mode, bool blink) {
    if (mode == 7) return mono_look(attr, blink, adapter == pc::Adapter::MDA ? MDA_GREEN : VGA_GREY);
    return colour_look(attr, blink);
}

}  // namespace vyx::render
