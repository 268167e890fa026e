/** @file
 * The screen layer: the video context and adapter detection, the video-memory
 * primitives, quick writes at screen coordinates, box frames, region
 * scrolling, the cursor and the number of text rows, and the delays. */
#ifndef VYX_VIDEO_H
#define VYX_VIDEO_H

#include "base.h"

VYX_BEGIN

/* ================================================================ video context */

/** The column value that asks the string writes that accept it to centre. */
enum { VYX_CONST(CENTER) = 99 };

/** Adapter classes the video context tells apart. */
enum {
    VYX_CONST(ADAPTER_MDA) = 1, /**< monochrome display adapter */
    VYX_CONST(ADAPTER_CGA) = 2, /**< colour graphics adapter */
    VYX_CONST(ADAPTER_EGA) = 3, /**< enhanced graphics adapter */
    VYX_CONST(ADAPTER_VGA) = 4  /**< VGA and MCGA */
};

/** The video context: what video_init found and the last video_query read. */
typedef struct VYX_NAME(VideoState) {
    uint8_t initialized;   /**< nonzero once video_init has begun */
    int16_t adapter;       /**< ADAPTER_MDA .. ADAPTER_VGA */
    uint16_t segment;      /**< video memory segment, B000h or B800h */
    int16_t snow;          /**< 1: every write waits for vertical retrace */
    int16_t work_page;     /**< the page direct writes address */
    int16_t row_bytes;     /**< bytes per screen row: columns * 2 */
    int16_t mode;          /**< BIOS video mode at the last query */
    int16_t columns;       /**< text columns at the last query */
    int16_t text;          /**< 1 when that mode is a text mode */
    VYX_NAME(FarPtr) rows_cell;      /**< BIOS data byte 0040:0084 (rows - 1) */
    VYX_NAME(FarPtr) page_size_cell; /**< BIOS data word 0040:004C (bytes per page) */
} VYX_NAME(VideoState);

/** The one video context of the program. */
extern VYX_NAME(VideoState) VYX_NAME(video) VYX_LINK(video);

/** The exit routine video_init registers when asked to: the window layer
 * sets it to wclose_all, so windows left open are closed at program end. */
extern void (*VYX_NAME(video_exit_routine))(void) VYX_LINK(video_exit_routine);

/** Fills in the video context once: detects the adapter (VGA/MCGA, EGA, else CGA or MDA by the
 * equipment word), its segment and snow flag, and takes the displayed page as the working page.
 * With `register_exit` nonzero, registers video_exit_routine (wclose_all) to run at program end.
 * Every operation that needs the context calls it first. */
void VYX_NAME(video_init)(int register_exit) VYX_LINK(video_init);
/** Re-reads the BIOS mode; rows and columns of the screen. 1 in a text mode. */
int VYX_NAME(video_query)(int* rows, int* cols) VYX_LINK(video_query);
/** The working page: the page direct writes address. Does not initialise; call video_query first.
 * The working page: the page direct writes address. Does not initialise; call video_query first. */
int VYX_NAME(get_page)(void) VYX_LINK(get_page);
/** The video memory segment, B000h or B800h. Does not initialise. */
unsigned VYX_NAME(get_video_seg)(void) VYX_LINK(get_video_seg);
/** Bytes per video page, read anew from the BIOS data area. Does not initialise. */
unsigned VYX_NAME(get_page_size)(void) VYX_LINK(get_page_size);
/** 1 once video_init has begun, else 0. */
int VYX_NAME(video_ready)(void) VYX_LINK(video_ready);
/** 1 when the working page is set, 0 refused. */
int VYX_NAME(set_page)(int page) VYX_LINK(set_page);
/** Displays `page` when set_page would accept it; the working page stays. A refused page does
 * nothing. */
void VYX_NAME(show_page)(int page) VYX_LINK(show_page);
/** Columns, mode and displayed page from the BIOS; returns the page. */
int VYX_NAME(get_mode)(int* cols, int* mode, int* page) VYX_LINK(get_mode);
/** Sets BIOS video mode `mode` (the screen is cleared). The next video_query picks up its columns
 * and text flag. */
void VYX_NAME(set_mode)(int mode) VYX_LINK(set_mode);

/** Offset of the cell at (row, col) of `page`, by the cell address formula,
 * formed in 16-bit unsigned arithmetic. */
uint16_t VYX_NAME(cell_offset)(int row, int col, int page) VYX_LINK(cell_offset);
/** The far address of that cell in the video segment. */
VYX_NAME(FarPtr) VYX_NAME(cell_address)(int row, int col, int page) VYX_LINK(cell_address);

/* ================================================================ video-memory primitives */
/* Every direct write of the library into video memory goes through one of
 * them. They take ready far addresses, check no coordinates, and wait for
 * vertical retrace when video.snow is 1. */

/** Stores one cell at `dst`. */
void VYX_NAME(vm_cell)(VYX_NAME(FarPtr) dst, VYX_NAME(cell) value) VYX_LINK(vm_cell);
/** Writes the string in the attribute (high byte of attr_word); cells written. */
int VYX_NAME(vm_puts)(VYX_NAME(FarPtr) dst, const char* s, uint16_t attr_word) VYX_LINK(vm_puts);
/** As vm_puts, each cell one row below the last. */
void VYX_NAME(vm_vputs)(VYX_NAME(FarPtr) dst, const char* s, uint16_t attr_word) VYX_LINK(vm_vputs);
/** Copies `rows` rows of `width` cells from the screen at `screen` into `buffer`, packed row after
 * row; 0. */
int VYX_NAME(vm_save)(int rows, int width, VYX_NAME(FarPtr) screen, VYX_NAME(cell)* buffer) VYX_LINK(vm_save);
/** Copies `rows` rows of `width` cells from the packed `buffer` to the screen at `screen`; 0. */
int VYX_NAME(vm_restore)(int rows, int width, VYX_NAME(FarPtr) screen, const VYX_NAME(cell)* buffer) VYX_LINK(vm_restore);
/** Fills `rows` rows of `width` cells from `dst` with `value`; 0. */
int VYX_NAME(vm_fill)(int rows, int width, VYX_NAME(FarPtr) dst, VYX_NAME(cell) value) VYX_LINK(vm_fill);
/** Stores `value` in `count` cells from `dst` downwards. */
void VYX_NAME(vm_vfill)(int count, VYX_NAME(cell) value, VYX_NAME(FarPtr) dst) VYX_LINK(vm_vfill);
/** Stores `value` in `count` consecutive cells from `dst`. */
void VYX_NAME(vm_hfill)(int count, VYX_NAME(cell) value, VYX_NAME(FarPtr) dst) VYX_LINK(vm_hfill);
/** Gives `count` consecutive cells from `dst` the attribute in the high byte of `attr_word`;
 * characters are kept. */
void VYX_NAME(vm_recolor)(VYX_NAME(FarPtr) dst, int count, uint16_t attr_word) VYX_LINK(vm_recolor);
/** direction 0: rows step towards the top of the screen; otherwise the bottom. */
void VYX_NAME(vm_move_rows)(VYX_NAME(FarPtr) src, VYX_NAME(FarPtr) dst, int rows, int width, int direction)
    VYX_LINK(vm_move_rows);
/** Waits for the end of any vertical retrace in progress and the start of the next one, interrupts
 * off while it polls port 3DAh. */
void VYX_NAME(retrace_wait)(void) VYX_LINK(retrace_wait);

/* ================================================================ quick writes */
/* At 1-based screen coordinates on the working page. */

/** Size of print_buf. */
enum { VYX_CONST(PRINT_BUF_SIZE) = 256 };
/** The one text buffer of formatted writes and window text writes. */
extern char VYX_NAME(print_buf)[VYX_CONST(PRINT_BUF_SIZE)] VYX_LINK(print_buf);

/** Writes character `ch` in `fg` on `bg` at (`row`, `col`) of the working page. 1; 0 when not in a
 * text mode or outside the screen. */
int VYX_NAME(qputc)(int row, int col, int fg, int bg, int ch) VYX_LINK(qputc);
/** Writes `str` in `fg` on `bg` from (`row`, `col`), rightwards; `col` CENTER centres it on the
 * screen. Passing the last column continues on the next row. 1; 0 when not in a text mode. */
int VYX_NAME(qputs)(int row, int col, int fg, int bg, const char* str) VYX_LINK(qputs);
/** Writes `str` downwards from (`row`, `col`); `col` CENTER is the middle column. 1; 0 when not in
 * a text mode. */
int VYX_NAME(qvputs)(int row, int col, int fg, int bg, const char* str) VYX_LINK(qvputs);
/** `lines` ends with a null pointer. */
int VYX_NAME(qputs_block)(int row, int col, int fg, int bg, const char* const* lines) VYX_LINK(qputs_block);
/** Formats into print_buf and writes it as qputs does (centring by the formatted length); qputs'
 * result. */
int VYX_NAME(qprintf)(int row, int col, int fg, int bg, const char* format, ...) VYX_LINK(qprintf)
    VYX_PRINTF(5, 6);
/** Formats into print_buf and writes it as qvputs does; qvputs' result. */
int VYX_NAME(qvprintf)(int row, int col, int fg, int bg, const char* format, ...) VYX_LINK(qvprintf)
    VYX_PRINTF(5, 6);
/** Fills the rectangle `top`..`bottom`, `left`..`right` with `ch` in `fg` on `bg`. 1; 0 when not in
 * a text mode. */
int VYX_NAME(qfill)(int top, int left, int bottom, int right, int fg, int bg, int ch) VYX_LINK(qfill);
/** Writes `count` copies of `ch` rightwards from (`row`, `col`). 1; 0 when not in a text mode. */
int VYX_NAME(qhline)(int row, int col, int fg, int bg, int ch, int count) VYX_LINK(qhline);
/** Writes `count` copies of `ch` downwards from (`row`, `col`). 1; 0 when not in a text mode. */
int VYX_NAME(qvline)(int row, int col, int fg, int bg, int ch, int count) VYX_LINK(qvline);
/** Recolours `count` cells from (`row`, `col`) to `fg` on `bg`, characters kept, cut at the right
 * edge of the screen. 1; 0 when not in a text mode. */
int VYX_NAME(qattr)(int row, int col, int fg, int bg, int count) VYX_LINK(qattr);

/* ================================================================ box frames */
/* Five styles, drawn in the library-wide frame settings. */

/** How many frame styles there are: the styles are 0 to FRAME_STYLE_COUNT - 1. */
enum { VYX_CONST(FRAME_STYLE_COUNT) = 5 };

extern int VYX_NAME(box_fg) VYX_LINK(box_fg);       /**< frame foreground, starts 7 */
extern int VYX_NAME(box_bg) VYX_LINK(box_bg);       /**< frame background, starts 0 */
extern int VYX_NAME(box_style) VYX_LINK(box_style); /**< frame style, 0 to FRAME_STYLE_COUNT - 1; starts 0 */

/** Draws a frame on the outer rows and columns of the rectangle in the frame settings (box_style,
 * box_fg, box_bg). 1; 0 when not in a text mode. */
int VYX_NAME(qbox)(int top, int left, int bottom, int right) VYX_LINK(qbox);
/** Sets the frame colours of the frames drawn from now on (each taken modulo 16). */
void VYX_NAME(set_frame_colors)(int fg, int bg) VYX_LINK(set_frame_colors);
/** Sets the frame style (0 double, 1 single, 2 double across, 3 double down, 4 blank); any other
 * value is ignored. */
void VYX_NAME(set_frame_style)(int style) VYX_LINK(set_frame_style);

/* ================================================================ region scrolling */

/** n > 0 moves the contents down, n < 0 up; uncovered rows are blank in fg/bg. */
int VYX_NAME(qscroll)(int top, int left, int bottom, int right, int fg, int bg, int n) VYX_LINK(qscroll);

/* ================================================================ cursor, clear, text rows */

/** Sets the hardware cursor's start and end scan lines; (0, 0) hides the cursor. */
void VYX_NAME(set_cursor_shape)(int start, int end) VYX_LINK(set_cursor_shape);
/** The hardware cursor's start and end scan lines on the working page. */
void VYX_NAME(get_cursor_shape)(int* start, int* end) VYX_LINK(get_cursor_shape);
/** Puts the hardware cursor of the working page at 1-based (`row`, `col`). */
void VYX_NAME(set_cursor)(int row, int col) VYX_LINK(set_cursor);
/** The 1-based position of the hardware cursor of the working page. */
void VYX_NAME(get_cursor)(int* row, int* col) VYX_LINK(get_cursor);
/** The character at the cursor of the working page. */
int VYX_NAME(get_cursor_char)(void) VYX_LINK(get_cursor_char);
/** Clears the whole screen in light grey on black and puts the cursor at the top left. */
void VYX_NAME(cls)(void) VYX_LINK(cls);
/** Loads a ROM font into font `block` to change the number of text rows: `height` 8 gives 43 rows
 * on EGA and 50 on VGA, 14 gives 25 (EGA) or 28 (VGA), 16 gives 25 (VGA only). Does nothing on MDA
 * and CGA. */
void VYX_NAME(set_font_rows)(int block, int height) VYX_LINK(set_font_rows);

/* ================================================================ delays */
/* Busy waits: BIOS timer ticks, and a short pause timed by timer channel 2. */

/** Busy-waits `ticks` BIOS timer ticks (about 55 ms each), across midnight too. */
void VYX_NAME(tick_delay)(uint16_t ticks) VYX_LINK(tick_delay);
/** Busy-waits about `count` milliseconds timed by timer channel 2, the speaker kept silent. */
void VYX_NAME(pit_delay)(int count) VYX_LINK(pit_delay);

VYX_END

#endif
