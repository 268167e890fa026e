/* The screen layer: the video context and adapter detection, the video-memory
 * primitives, quick writes at screen coordinates, box frames, region
 * scrolling, the cursor and the number of text rows, and the delays. */
#ifndef VYX_VIDEO_H
#define VYX_VIDEO_H

#include "base.h"

VYX_BEGIN

/* ================================================================ video context */

/** The column value that asks the string writes that accept it to centre. */
enum { CENTER = 99 };

/** Adapter classes the video context tells apart. */
enum {
    ADAPTER_MDA = 1, /**< monochrome display adapter */
    ADAPTER_CGA = 2, /**< colour graphics adapter */
    ADAPTER_EGA = 3, /**< enhanced graphics adapter */
    ADAPTER_VGA = 4  /**< VGA and MCGA */
};

/** The video context: what video_init found and the last video_query read. */
typedef struct VideoState {
    uint8_t initialized;   /**< nonzero once video_init has begun */
    int16_t adapter;       /**< ADAPTER_MDA .. ADAPTER_VGA */
    uint16_t segment;      /**< video memory segment, B000h or B800h */
    int16_t snow;          /**< 1: every write waits for vertical retrace */
    int16_t work_page;     /**< the page direct writes address */
    int16_t row_bytes;     /**< bytes per screen row: columns * 2 */
    int16_t mode;          /**< BIOS video mode at the last query */
    int16_t columns;       /**< text columns at the last query */
    int16_t text;          /**< 1 when that mode is a text mode */
    FarPtr rows_cell;      /**< BIOS data byte 0040:0084 (rows - 1) */
    FarPtr page_size_cell; /**< BIOS data word 0040:004C (bytes per page) */
} VideoState;

/** The one video context of the program. */
extern VideoState video VYX_LINK(video);

/** The exit routine video_init registers when asked to: the window layer
 * sets it to wclose_all, so windows left open are closed at program end. */
extern void (*video_exit_routine)(void) VYX_LINK(video_exit_routine);

void video_init(int register_exit) VYX_LINK(video_init);
/** Re-reads the BIOS mode; rows and columns of the screen. 1 in a text mode. */
int video_query(int* rows, int* cols) VYX_LINK(video_query);
int get_page(void) VYX_LINK(get_page);
unsigned get_video_seg(void) VYX_LINK(get_video_seg);
unsigned get_page_size(void) VYX_LINK(get_page_size);
int video_ready(void) VYX_LINK(video_ready);
/** 1 when the working page is set, 0 refused. */
int set_page(int page) VYX_LINK(set_page);
void show_page(int page) VYX_LINK(show_page);
/** Columns, mode and displayed page from the BIOS; returns the page. */
int get_mode(int* cols, int* mode, int* page) VYX_LINK(get_mode);
void set_mode(int mode) VYX_LINK(set_mode);

/** Offset of the cell at (row, col) of `page`, by the cell address formula,
 * formed in 16-bit unsigned arithmetic. */
uint16_t cell_offset(int row, int col, int page) VYX_LINK(cell_offset);
/** The far address of that cell in the video segment. */
FarPtr cell_address(int row, int col, int page) VYX_LINK(cell_address);

/* ================================================================ video-memory primitives */
/* Every direct write of the library into video memory goes through one of
 * them. They take ready far addresses, check no coordinates, and wait for
 * vertical retrace when video.snow is 1. */

void vm_cell(FarPtr dst, cell value) VYX_LINK(vm_cell);
/** Writes the string in the attribute (high byte of attr_word); cells written. */
int vm_puts(FarPtr dst, const char* s, uint16_t attr_word) VYX_LINK(vm_puts);
void vm_vputs(FarPtr dst, const char* s, uint16_t attr_word) VYX_LINK(vm_vputs);
int vm_save(int rows, int width, FarPtr screen, cell* buffer) VYX_LINK(vm_save);
int vm_restore(int rows, int width, FarPtr screen, const cell* buffer) VYX_LINK(vm_restore);
int vm_fill(int rows, int width, FarPtr dst, cell value) VYX_LINK(vm_fill);
void vm_vfill(int count, cell value, FarPtr dst) VYX_LINK(vm_vfill);
void vm_hfill(int count, cell value, FarPtr dst) VYX_LINK(vm_hfill);
void vm_recolor(FarPtr dst, int count, uint16_t attr_word) VYX_LINK(vm_recolor);
/** direction 0: rows step towards the top of the screen; otherwise the bottom. */
void vm_move_rows(FarPtr src, FarPtr dst, int rows, int width, int direction)
    VYX_LINK(vm_move_rows);
void retrace_wait(void) VYX_LINK(retrace_wait);

/* ================================================================ quick writes */
/* At 1-based screen coordinates on the working page. */

/** Size of print_buf. */
enum { PRINT_BUF_SIZE = 256 };
/** The one text buffer of formatted writes and window text writes. */
extern char print_buf[PRINT_BUF_SIZE] VYX_LINK(print_buf);

int qputc(int row, int col, int fg, int bg, int ch) VYX_LINK(qputc);
int qputs(int row, int col, int fg, int bg, const char* str) VYX_LINK(qputs);
int qvputs(int row, int col, int fg, int bg, const char* str) VYX_LINK(qvputs);
/** `lines` ends with a null pointer. */
int qputs_block(int row, int col, int fg, int bg, const char* const* lines) VYX_LINK(qputs_block);
int qprintf(int row, int col, int fg, int bg, const char* format, ...) VYX_LINK(qprintf)
    VYX_PRINTF(5, 6);
int qvprintf(int row, int col, int fg, int bg, const char* format, ...) VYX_LINK(qvprintf)
    VYX_PRINTF(5, 6);
int qfill(int top, int left, int bottom, int right, int fg, int bg, int ch) VYX_LINK(qfill);
int qhline(int row, int col, int fg, int bg, int ch, int count) VYX_LINK(qhline);
int qvline(int row, int col, int fg, int bg, int ch, int count) VYX_LINK(qvline);
int qattr(int row, int col, int fg, int bg, int count) VYX_LINK(qattr);

/* ================================================================ box frames */
/* Five styles, drawn in the library-wide frame settings. */

extern int box_fg VYX_LINK(box_fg);       /**< frame foreground, starts 7 */
extern int box_bg VYX_LINK(box_bg);       /**< frame background, starts 0 */
extern int box_style VYX_LINK(box_style); /**< frame style 0-4, starts 0 */

int qbox(int top, int left, int bottom, int right) VYX_LINK(qbox);
void set_frame_colors(int fg, int bg) VYX_LINK(set_frame_colors);
void set_frame_style(int style) VYX_LINK(set_frame_style);

/* ================================================================ region scrolling */

/** n > 0 moves the contents down, n < 0 up; uncovered rows are blank in fg/bg. */
int qscroll(int top, int left, int bottom, int right, int fg, int bg, int n) VYX_LINK(qscroll);

/* ================================================================ cursor, clear, text rows */

void set_cursor_shape(int start, int end) VYX_LINK(set_cursor_shape);
void get_cursor_shape(int* start, int* end) VYX_LINK(get_cursor_shape);
void set_cursor(int row, int col) VYX_LINK(set_cursor);
void get_cursor(int* row, int* col) VYX_LINK(get_cursor);
int get_cursor_char(void) VYX_LINK(get_cursor_char);
void cls(void) VYX_LINK(cls);
void set_font_rows(int block, int height) VYX_LINK(set_font_rows);

/* ================================================================ delays */
/* Busy waits: BIOS timer ticks, and a short pause timed by timer channel 2. */

void tick_delay(uint16_t ticks) VYX_LINK(tick_delay);
void pit_delay(int count) VYX_LINK(pit_delay);

VYX_END

#endif
