// The video context: adapter detection, the working page, the BIOS mode, and
// the cell address formula every direct write uses.
#pragma once
#include <cstdint>

#include "pc/memory.h"

namespace vyx {

// A screen cell: character (code page 437) in the low byte, attribute high.
using cell = uint16_t;

// The column value that asks the string writes that accept it to centre.
constexpr int CENTER = 99;

constexpr int ADAPTER_MDA = 1;
constexpr int ADAPTER_CGA = 2;
constexpr int ADAPTER_EGA = 3;
constexpr int ADAPTER_VGA = 4;  // VGA and MCGA

struct VideoState {
    uint8_t initialized = 0;    // nonzero once video_init has begun
    int16_t adapter = 0;        // ADAPTER_MDA .. ADAPTER_VGA
    uint16_t segment = 0;       // video memory segment, B000h or B800h
    int16_t snow = 0;           // 1: every write waits for vertical retrace
    int16_t work_page = 0;      // the page direct writes address
    int16_t row_bytes = 0;      // bytes per screen row: columns * 2
    int16_t mode = 0;           // BIOS video mode at the last query
    int16_t columns = 0;        // text columns at the last query
    int16_t text = 0;           // 1 when that mode is a text mode
    pc::FarPtr rows_cell{};     // BIOS data byte 0040:0084 (rows - 1)
    pc::FarPtr page_size_cell{};  // BIOS data word 0040:004C (bytes per page)
};

extern VideoState video;

// The exit routine video_init registers when asked to: the window layer
// sets it to wclose_all, so windows left open are closed at program end.
extern void (*video_exit_routine)();

void video_init(int register_exit);
// Re-reads the BIOS mode; rows and columns of the screen. 1 in a text mode.
int video_query(int* rows, int* cols);
int get_page();
unsigned get_video_seg();
unsigned get_page_size();
int video_ready();
// 1 when the working page is set, 0 refused.
int set_page(int page);
void show_page(int page);
// Columns, mode and displayed page from the BIOS; returns the page.
int get_mode(int* cols, int* mode, int* page);
void set_mode(int mode);

// Offset of the cell at (row, col) of `page`, by the cell address formula,
// formed in 16-bit unsigned arithmetic.
uint16_t cell_offset(int row, int col, int page);
// The far address of that cell in the video segment.
pc::FarPtr cell_address(int row, int col, int page);

}  // namespace vyx
