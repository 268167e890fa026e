// The video context read in line: video_query and get_page_size for the
// screen layer's and the window stack's own operations, the same reads,
// counts and results as the public calls (which are made of these).
// Private to the library.
#pragma once
#include <cstdint>

#include "pc/machine.h"
#include "pc/memory.h"
#include "video/video.h"

namespace vyx::detail {

constexpr int MONO_TEXT_MODE = 7;
constexpr uint16_t SEGMENT_MONO = 0xB000;
constexpr uint16_t SEGMENT_COLOUR = 0xB800;

// Where the context finds the rows (rows - 1, EGA and later) and the page
// size, unless a program points it elsewhere.
constexpr pc::FarPtr ROWS_CELL = pc::bda::at(pc::bda::ROWS_MINUS_1);
constexpr pc::FarPtr PAGE_SIZE_CELL = pc::bda::at(pc::bda::PAGE_SIZE);
constexpr uint32_t ROWS_LINEAR = ROWS_CELL.linear();
constexpr uint32_t PAGE_SIZE_LINEAR = PAGE_SIZE_CELL.linear();
static_assert(pc::reads::plain(ROWS_LINEAR, 1) && pc::reads::plain(PAGE_SIZE_LINEAR, 2));

// The same segment and offset, compared as one word.
inline bool same_cell(pc::FarPtr a, pc::FarPtr b) {
    static_assert(sizeof(pc::FarPtr) == sizeof(uint32_t));
    uint32_t x, y;
    __builtin_memcpy(&x, &a, sizeof x);
    __builtin_memcpy(&y, &b, sizeof y);
    return x == y;
}

// Where a text mode's cells lie: the monochrome mode at B000h, the colour
// modes at B800h.
inline uint16_t text_segment(int mode) {
    return mode == MONO_TEXT_MODE ? SEGMENT_MONO : SEGMENT_COLOUR;
}

// What a mode query's answer makes of the context: its columns, mode and
// row length, whether the mode is a text mode, and the text segment.
inline int take_mode(int columns, int mode) {
    video.columns = static_cast<int16_t>(columns);
    video.mode = static_cast<int16_t>(mode);
    video.row_bytes = static_cast<int16_t>(columns * 2);
    video.text = (mode >= 0 && mode <= 3) || mode == MONO_TEXT_MODE ? 1 : 0;
    // A VGA switched between the monochrome text mode and a colour one maps
    // its text memory at the other segment, and writes to the segment found
    // at start would be lost. On every other adapter this is the segment
    // detection found.
    if (video.text != 0) video.segment = text_segment(mode);
    return video.text;
}

// video_query the long way (video.cpp): the context set up first when it
// is not, the mode query and the rows read as they come (through a handler
// on interrupt 10h, with the machine powered on, ...).
[[gnu::cold]] int query_video_long(int& rows, int& cols);

// video_query. Once the context is set up, every query is the same few
// reads of plain memory: the vector, the data area's mode bytes and (from
// the EGA up) its rows byte; when all of them take the short way they are
// made in line, otherwise the whole query goes the long way. Either way it
// is one mode query, counted as one.
inline int query_video(int& rows, int& cols) {
    if (video.initialized == 0 || !pc::video_mode_in_line()) [[unlikely]]
        return query_video_long(rows, cols);
    const uint8_t* rows_byte = nullptr;  // from the EGA up: the BIOS's rows - 1
    if (video.adapter >= ADAPTER_EGA) {
        // The context's address is nearly always the data area's own, a
        // plain byte; any other is looked at.
        rows_byte = same_cell(video.rows_cell, ROWS_CELL) ? &pc::machine_ram[ROWS_LINEAR]
                                                          : pc::plain_byte(video.rows_cell);
        if (rows_byte == nullptr) [[unlikely]]
            return query_video_long(rows, cols);
    }
    const pc::VideoMode now = pc::read_video_mode_in_line();  // interrupt 10h, function 0Fh
    const int text = take_mode(now.columns, now.mode);
    cols = now.columns;
    rows = rows_byte != nullptr ? *rows_byte + 1 : 25;
    return text;
}

// get_page_size: read anew, where the context says (the data area's word
// before the context is set up).
inline unsigned page_size() {
    const pc::FarPtr cell = video.initialized != 0 ? video.page_size_cell : PAGE_SIZE_CELL;
    // As for the rows: the data area's own word is a plain one.
    if (same_cell(cell, PAGE_SIZE_CELL) && pc::machine_on) [[likely]] {
        uint16_t size;
        __builtin_memcpy(&size, &pc::machine_ram[PAGE_SIZE_LINEAR], 2);
        return size;
    }
    return pc::peekw(cell);
}

}  // namespace vyx::detail
