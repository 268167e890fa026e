/* The window manager: window records with the cells beneath them, the window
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

Window* wopen(int top, int left, int bottom, int right) VYX_LINK(wopen);
Window* wframe(int top, int left, int bottom, int right, int fg, int bg) VYX_LINK(wframe);
Window* wexplode(int top, int left, int bottom, int right, int fg, int bg) VYX_LINK(wexplode);
/** Always returns null; callers assign it back to their handle. */
Window* wclose(Window* w) VYX_LINK(wclose);
void wclose_all(void) VYX_LINK(wclose_all);

/* ================================================================ the stack */

/** Operations of wstack. */
enum { WSTACK_RAISE = 0, WSTACK_UNLINK = 1, WSTACK_PUSH = 2, WSTACK_HIDE = 3, WSTACK_SHOW = 4 };
/** The top of the window stack, null when no window is open. */
extern Window* top_window VYX_LINK(top_window);
Window* get_top_window(void) VYX_LINK(get_top_window);
void wstack(Window* w, int op) VYX_LINK(wstack);
int whide(Window* w) VYX_LINK(whide);
int wshow(Window* w) VYX_LINK(wshow);

/* ================================================================ text, titles, colours */

extern int wtitle_fg VYX_LINK(wtitle_fg); /**< title foreground, starts 7 */
extern int wtitle_bg VYX_LINK(wtitle_bg); /**< title background, starts 0 */
int wputs(Window* w, int row, int col, const char* s) VYX_LINK(wputs);
/* C's own library has a wprintf (wide characters), so C reaches this one as
 * vyx_wprintf; C++ has it as vyx::wprintf. Both are the same function. */
#ifdef __cplusplus
int wprintf(Window* w, int row, int col, const char* format, ...) VYX_LINK(wprintf)
    VYX_PRINTF(4, 5);
#else
int vyx_wprintf(Window* w, int row, int col, const char* format, ...) VYX_PRINTF(4, 5);
#endif
int wcputs(Window* w, int row, int col, int fg, int bg, const char* s) VYX_LINK(wcputs);
int w_block_write(Window* w, int row, int col, const char* const* lines) VYX_LINK(w_block_write);
int wtitle(Window* w, int edge, int align, const char* s) VYX_LINK(wtitle);
void set_title_colors(int fg, int bg) VYX_LINK(set_title_colors);
int wclear(Window* w, int inside) VYX_LINK(wclear);
int wbar(Window* w, int row, int col, int fg, int bg, int count) VYX_LINK(wbar);
void wcolor(Window* w, int fg, int bg) VYX_LINK(wcolor);

/* ================================================================ move and scroll */

int wmove(Window* w, int top, int left) VYX_LINK(wmove);
int wscroll(Window* w, int inside, int n) VYX_LINK(wscroll);

/* ================================================================ console capture */

/** The interrupt 29h handler found by con_hook. */
extern FarPtr con_prev VYX_LINK(con_prev);

int con_hook(void) VYX_LINK(con_hook);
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
