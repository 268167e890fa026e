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
typedef struct VYX_NAME(Window) {
    VYX_NAME(cell)* saved_under;    /**< the screen cells beneath the window */
    VYX_NAME(cell)* saved_self;     /**< the window's own cells while it is off the screen */
    int16_t top;          /**< top row, frame included, 1-based */
    int16_t left;         /**< left column, frame included */
    int16_t bottom;       /**< bottom row, frame included */
    int16_t right;        /**< right column, frame included */
    int16_t hidden;       /**< 0 on screen, 1 hidden by whide, 2 lifted by the stack */
    int16_t page;         /**< video page the window lives on */
    int16_t attr;         /**< low 8 bits: the window's attribute */
    int16_t depth;        /**< 1 = top of the stack */
    struct VYX_NAME(Window)* below; /**< next window down the stack */
    struct VYX_NAME(Window)* above; /**< next window up the stack */
} VYX_NAME(Window);

/* ================================================================ open and close */

/** Opens a window on the rectangle (frame included, 1-based) on top of the stack, saving the cells
 * beneath it; nothing is drawn. The new window, or null when the rectangle does not fit the screen
 * or memory runs out. */
VYX_NAME(Window)* VYX_NAME(wopen)(int top, int left, int bottom, int right) VYX_LINK(wopen);
/** Opens a window as wopen does, clears it in `fg` on `bg`, frames it in the frame settings and
 * puts the cursor inside. The new window, or null. */
VYX_NAME(Window)* VYX_NAME(wframe)(int top, int left, int bottom, int right, int fg, int bg) VYX_LINK(wframe);
/** Opens a framed window as wframe does, growing it out of its centre on the screen first. The new
 * window, or null. */
VYX_NAME(Window)* VYX_NAME(wexplode)(int top, int left, int bottom, int right, int fg, int bg) VYX_LINK(wexplode);
/** Always returns null; callers assign it back to their handle. */
VYX_NAME(Window)* VYX_NAME(wclose)(VYX_NAME(Window)* w) VYX_LINK(wclose);
/** Closes every open window, top first, giving back the screen as it was before the first one
 * opened. Runs at program end. */
void VYX_NAME(wclose_all)(void) VYX_LINK(wclose_all);

/* ================================================================ the stack */

/** Operations of wstack. */
enum { VYX_CONST(WSTACK_RAISE) = 0, VYX_CONST(WSTACK_UNLINK) = 1, VYX_CONST(WSTACK_PUSH) = 2, VYX_CONST(WSTACK_HIDE) = 3, VYX_CONST(WSTACK_SHOW) = 4 };
/** The top of the window stack, null when no window is open. */
extern VYX_NAME(Window)* VYX_NAME(top_window) VYX_LINK(top_window);
/** The top window of the stack, or null. */
VYX_NAME(Window)* VYX_NAME(get_top_window)(void) VYX_LINK(get_top_window);
/** Stack operation `op` on the open window `w`: WSTACK_RAISE to the top, WSTACK_UNLINK off the
 * screen and out of the stack, WSTACK_PUSH onto the top, WSTACK_HIDE and WSTACK_SHOW. Repaints by
 * cell copies alone; any other `op` only renumbers. */
void VYX_NAME(wstack)(VYX_NAME(Window)* w, int op) VYX_LINK(wstack);
/** Takes `w` off the screen; it keeps its place in the stack. 1; 0 for a null window or when not in
 * a text mode. */
int VYX_NAME(whide)(VYX_NAME(Window)* w) VYX_LINK(whide);
/** Puts a hidden `w` back on the screen. 1; 0 for a null window or when not in a text mode. */
int VYX_NAME(wshow)(VYX_NAME(Window)* w) VYX_LINK(wshow);

/* ================================================================ text, titles, colours */

extern int VYX_NAME(wtitle_fg) VYX_LINK(wtitle_fg); /**< title foreground, starts 7 */
extern int VYX_NAME(wtitle_bg) VYX_LINK(wtitle_bg); /**< title background, starts 0 */
/** Raises `w` and writes `s` in its attribute at (`row`, `col`) inside the frame (CENTER centres
 * it), cut at the right frame. 1; 0 when the position lies outside the window. */
int VYX_NAME(wputs)(VYX_NAME(Window)* w, int row, int col, const char* s) VYX_LINK(wputs);
/* wprintf is also the name of the C library's wide-character printf of
 * <wchar.h>. This one is declared under the same name in C as in C++ and
 * linked as vyx_wprintf, so a C call reaches it, never the C library's; and
 * a C file that includes <wchar.h> as well, before or after this header,
 * does not compile (the two declarations conflict) rather than calling the
 * wrong one. Such a file uses the prefixed-only mode, where this is
 * vyx_wprintf and <wchar.h> keeps its own. */
/** Formats into print_buf and writes it as wputs does; wputs' result. */
int VYX_NAME(wprintf)(VYX_NAME(Window)* w, int row, int col, const char* format, ...) VYX_LINK(wprintf)
    VYX_PRINTF(4, 5);
#if !defined(__cplusplus) && !defined(VYX_PREFIXED)
/** wprintf under its prefixed name too, as C programs have called it. */
int vyx_wprintf(VYX_NAME(Window)* w, int row, int col, const char* format, ...) VYX_PRINTF(4, 5);
#endif
/** As wputs, in `fg` on `bg` instead of the window's attribute. */
int VYX_NAME(wcputs)(VYX_NAME(Window)* w, int row, int col, int fg, int bg, const char* s) VYX_LINK(wcputs);
/** Writes the lines of `lines` (ended by a null pointer) on rows `row`, `row` + 1, ... as wputs
 * does. 1; 0 at the first refused line. */
int VYX_NAME(w_block_write)(VYX_NAME(Window)* w, int row, int col, const char* const* lines) VYX_LINK(w_block_write);
/** Writes title `s` on the top border (`edge` 0) or bottom border (`edge` 1), left (`align` 0),
 * right (1) or centred (else), in the title colours. 1 (also for a hidden window); 0 refused. */
int VYX_NAME(wtitle)(VYX_NAME(Window)* w, int edge, int align, const char* s) VYX_LINK(wtitle);
/** Sets the title colours wtitle uses from now on. */
void VYX_NAME(set_title_colors)(int fg, int bg) VYX_LINK(set_title_colors);
/** Clears `w` in its attribute: inside the frame only when `inside` is nonzero, else the whole
 * rectangle. 1; 0 refused. */
int VYX_NAME(wclear)(VYX_NAME(Window)* w, int inside) VYX_LINK(wclear);
/** Recolours `count` cells of `w` from (`row`, `col`) to `fg` on `bg`, characters kept (a highlight
 * bar). 1; 0 when the run does not fit inside the frame. */
int VYX_NAME(wbar)(VYX_NAME(Window)* w, int row, int col, int fg, int bg, int count) VYX_LINK(wbar);
/** Sets the attribute of `w` that its text, clears and scrolls use. */
void VYX_NAME(wcolor)(VYX_NAME(Window)* w, int fg, int bg) VYX_LINK(wcolor);

/* ================================================================ move and scroll */

/** Moves `w` with its contents so that its top-left corner is at (`top`, `left`), kept whole on the
 * screen, and makes it the top window. 1; 0 when not in a text mode. */
int VYX_NAME(wmove)(VYX_NAME(Window)* w, int top, int left) VYX_LINK(wmove);
/** Scrolls the contents of `w` (inside the frame when `inside` is nonzero) by `n` lines: negative
 * up, positive down, uncovered lines blank. 1; 0 refused. */
int VYX_NAME(wscroll)(VYX_NAME(Window)* w, int inside, int n) VYX_LINK(wscroll);

/* ================================================================ console capture */

/** The interrupt 29h handler found by con_hook. */
extern VYX_NAME(FarPtr) VYX_NAME(con_prev) VYX_LINK(con_prev);

/** Starts the capture of console output: puts con_handler on interrupt 29h (the previous handler
 * kept in con_prev), so every character DOS writes to the console lands in the top window at the
 * cursor. 1. */
int VYX_NAME(con_hook)(void) VYX_LINK(con_hook);
/** Ends the capture: puts the handler found by con_hook back on interrupt 29h. */
void VYX_NAME(con_unhook)(void) VYX_LINK(con_unhook);
/** 1 handled (written or dropped); -1 no window, pass it on. */
int VYX_NAME(con_putc)(int ch) VYX_LINK(con_putc);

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
