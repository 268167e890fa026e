// The video BIOS of the emulated PC (interrupts 10h and 11h, status port
// 3DAh) as the hosts and tests see the display it drives: what the adapter
// shows right now, as its registers hold it, independent of what a program
// may have poked into the BIOS data area since.
#pragma once
#include <cstdint>


namespace vyx::pc {

// Bells rung by teletype output (function 0Eh with AL = 07h) since power-on.
uint64_t bell_count();

// The display as the adapter's registers hold it.
struct DisplayState {
    bool text = true;           // a text mode is shown (graphics modes show no text page)
    uint8_t mode = 0;           // BIOS mode last set
    int rows = 25;              // text rows shown
    int cols = 80;              // text columns shown
    int page = 0;               // displayed page
    uint32_t start = 0;         // byte offset of the displayed page in video memory
    int char_height = 8;        // scan lines per character cell
    int cursor_row = 0;         // hardware cursor, 0-based
    int cursor_col = 0;
    uint8_t cursor_start = 6;   // cursor start register as programmed (after cursor emulation)
    uint8_t cursor_end = 7;     // cursor end register
    bool cursor_visible = true; // the adapter draws a cursor with that shape
    bool blink = true;          // attribute bit 7 blinks (false: bright background)
};
// While the PC is off nothing is shown: no text, 0 rows and columns.
DisplayState display_state();

// Whether the adapter draws a cursor programmed with these start and end
// lines in a cell of `char_height` lines. A cursor is off when bit 5 of the
// start line is set or the start line lies beyond the cell's last line
// (how programs hide it: start 20h, or start 10h end 0); on the EGA, VGA
// and MCGA also when the start line is below the end line, which those
// cards draw as no cursor at all (the MDA and CGA draw a split block).
bool cursor_shape_visible(uint8_t start, uint8_t end, int char_height, bool split_block_shown);

// The ROM font last loaded into character generator block 0..7 by function
// 11h, as its height (8, 14 or 16); 0 when the block holds the mode's own
// font since the last mode set.
int font_block_height(int block);

// Times the print-screen routine of the EGA/VGA BIOS (interrupt 05h, after
// function 12h/BL=20h selected it) has run.
uint64_t print_screen_count();

}  // namespace vyx::pc

