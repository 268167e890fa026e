/** @file
 * The window manager: window records with the cells beneath them, the window
 * stack, text and titles, exploding open, moving and scrolling, and the
 * capture of console output into the top window. */
#ifndef VYX_WINDOW_H
#define VYX_WINDOW_H

#include "video.h"

VYX_BEGIN

/** An open window. The window manager owns it from wopen to wclose; the
 * caller holds the handle. */
typedef struct Window {
    cell* saved_under;    /**< the screen cells beneath the window */
    cell* saved_self;     /**< the window's own cells while it is off the screen */
    int16_t top;          /**< top row, frame included, 1-based */
    int16_t left;         /**< left column, frame included */
    int16_t bottom;       /**< bottom row, frame included */
    int16_t right;        /**< right column, frame included */
    int16_t hidden;       /**< 0 on screen, 1 hidden by whide, 2 lifted by the stack */
    int16_t page;         /**< video page the window lives on */
    int16_t attr;         /**< low 8 bits: the window's attribute */
    int16_t depth;        /**< 1 = top of the stack */
    struct Window* below; /**< next window down the stack */
    struct Window* above; /**< next window up the stack */
} Window;

/* ================================================================ open and close */

/** Opens a window on the rectangle (frame included, 1-based) on top of the stack, saving the cells
 * beneath it; nothing is drawn. The new window, or null when the rectangle does not fit the screen
 * or memory runs out. */
Window* wopen(int top, int left, int bottom, int right) VYX_LINK(wopen);
/** Opens a window as wopen does, clears it in `fg` on `bg`, frames it in the frame settings and
 * puts the cursor inside. The new window, or null. */
Window* wframe(int top, int left, int bottom, int right, int fg, int bg) VYX_LINK(wframe);
/** Opens a framed window as wframe does, growing it out of its centre on the screen first. The new
 * window, or null. */
Window* wexplode(int top, int left, int bottom, int right, int fg, int bg) VYX_LINK(wexplode);
/** Always returns null; callers assign it back to their handle. */
Window* wclose(Window* w) VYX_LINK(wclose);
/** Closes every open window, top first, giving back the screen as it was before the first one
 * opened. Runs at program end. */
void wclose_all(void) VYX_LINK(wclose_all);

/* ================================================================ the stack */

/** Operations of wstack. */
enum { WSTACK_RAISE = 0, WSTACK_UNLINK = 1, WSTACK_PUSH = 2, WSTACK_HIDE = 3, WSTACK_SHOW = 4 };
/** The top of the window stack, null when no window is open. */
extern Window* top_window VYX_LINK(top_window);
/** The top window of the stack, or null. */
Window* get_top_window(void) VYX_LINK(get_top_window);
/** Stack operation `op` on the open window `w`: WSTACK_RAISE to the top, WSTACK_UNLINK off the
 * screen and out of the stack, WSTACK_PUSH onto the top, WSTACK_HIDE and WSTACK_SHOW. Repaints by
 * cell copies alone; any other `op` only renumbers. */
void wstack(Window* w, int op) VYX_LINK(wstack);
/** Takes `w` off the screen; it keeps its place in the stack. 1; 0 for a null window or when not in
 * a text mode. */
int whide(Window* w) VYX_LINK(whide);
/** Puts a hidden `w` back on the screen. 1; 0 for a null window or when not in a text mode. */
int wshow(Window* w) VYX_LINK(wshow);

/* ================================================================ text, titles, colours */

extern int wtitle_fg VYX_LINK(wtitle_fg); /**< title foreground, starts 7 */
extern int wtitle_bg VYX_LINK(wtitle_bg); /**< title background, starts 0 */
/** Raises `w` and writes `s` in its attribute at (`row`, `col`) inside the frame (CENTER centres
 * it), cut at the right frame. 1; 0 when the position lies outside the window. */
int wputs(Window* w, int row, int col, const char* s) VYX_LINK(wputs);
/* C's own library has a wprintf (wide characters), so C reaches this one as
 * vyx_wprintf; C++ has it as vyx::wprintf. Both are the same function. */
#ifdef __cplusplus
/** Formats into print_buf and writes it as wputs does; wputs' result. C calls it vyx_wprintf. */
int wprintf(Window* w, int row, int col, const char* format, ...) VYX_LINK(wprintf)
    VYX_PRINTF(4, 5);
#else
/** wprintf under its C name: formats into print_buf and writes it as wputs does. */
int vyx_wprintf(Window* w, int row, int col, const char* format, ...) VYX_PRINTF(4, 5);
#endif
/** As wputs, in `fg` on `bg` instead of the window's attribute. */
int wcputs(Window* w, int row, int col, int fg, int bg, const char* s) VYX_LINK(wcputs);
/** Writes the lines of `lines` (ended by a null pointer) on rows `row`, `row` + 1, ... as wputs
 * does. 1; 0 at the first refused line. */
int w_block_write(Window* w, int row, int col, const char* const* lines) VYX_LINK(w_block_write);
/** Writes title `s` on the top border (`edge` 0) or bottom border (`edge` 1), left (`align` 0),
 * right (1) or centred (else), in the title colours. 1 (also for a hidden window); 0 refused. */
int wtitle(Window* w, int edge, int align, const char* s) VYX_LINK(wtitle);
/** Sets the title colours wtitle uses from now on. */
void set_title_colors(int fg, int bg) VYX_LINK(set_title_colors);
/** Clears `w` in its attribute: inside the frame only when `inside` is nonzero, else the whole
 * rectangle. 1; 0 refused. */
int wclear(Window* w, int inside) VYX_LINK(wclear);
/** Recolours `count` cells of `w` from (`row`, `col`) to `fg` on `bg`, characters kept (a highlight
 * bar). 1; 0 when the run does not fit inside the frame. */
int wbar(Window* w, int row, int col, int fg, int bg, int count) VYX_LINK(wbar);
/** Sets the attribute of `w` that its text, clears and scrolls use. */
void wcolor(Window* w, int fg, int bg) VYX_LINK(wcolor);

/* ================================================================ move and scroll */

/** Moves `w` with its contents so that its top-left corner is at (`top`, `left`), kept whole on the
 * screen, and makes it the top window. 1; 0 when not in a text mode. */
int wmove(Window* w, int top, int left) VYX_LINK(wmove);
/** Scrolls the contents of `w` (inside the frame when `inside` is nonzero) by `n` lines: negative
 * up, positive down, uncovered lines blank. 1; 0 refused. */
int wscroll(Window* w, int inside, int n) VYX_LINK(wscroll);

/* ================================================================ console capture */

/** The interrupt 29h handler found by con_hook. */
extern FarPtr con_prev VYX_LINK(con_prev);

/** Starts the capture of console output: puts con_handler on interrupt 29h (the previous handler
 * kept in con_prev), so every character DOS writes to the console lands in the top window at the
 * cursor. 1. */
int con_hook(void) VYX_LINK(con_hook);
/** Ends the capture: puts the handler found by con_hook back on interrupt 29h. */
void con_unhook(void) VYX_LINK(con_unhook);
/** 1 handled (written or dropped); -1 no window, pass it on. */
int con_putc(int ch) VYX_LINK(con_putc);

#ifdef __cplusplus
}  // namespace vyx
namespace vyx::pc {
struct Regs;
}
namespace vyx {
/** The interrupt 29h handler con_hook installs: the character in AL. It runs
 * on the emulated PC with the PC's register block, so it has no C view. */
void con_handler(pc::Regs& r);
#endif

VYX_END

#endif
