// Windows: records with the cells beneath them, the window stack, text and
// titles, exploding open, moving and scrolling.
#pragma once
#include <cstdint>

#include "video/video.h"

namespace vyx {

struct Window {
    cell* saved_under = nullptr;  // the screen cells beneath the window
    cell* saved_self = nullptr;   // the window's own cells while it is off the screen
    int16_t top = 0, left = 0, bottom = 0, right = 0;  // frame included, 1-based
    int16_t hidden = 0;           // 0 on screen, 1 hidden by whide, 2 lifted by the stack
    int16_t page = 0;             // video page the window lives on
    int16_t attr = 0;             // low 8 bits: the window's attribute
    int16_t depth = 0;            // 1 = top of the stack
    Window* below = nullptr;
    Window* above = nullptr;
};

// ---------------------------------------------------------------- open and close
Window* wopen(int top, int left, int bottom, int right);
Window* wframe(int top, int left, int bottom, int right, int fg, int bg);
Window* wexplode(int top, int left, int bottom, int right, int fg, int bg);
// Always returns null; callers assign it back to their handle.
Window* wclose(Window* w);
void wclose_all();

// ---------------------------------------------------------------- the stack
constexpr int WSTACK_RAISE = 0, WSTACK_UNLINK = 1, WSTACK_PUSH = 2, WSTACK_HIDE = 3,
              WSTACK_SHOW = 4;
extern Window* top_window;
Window* get_top_window();
void wstack(Window* w, int op);
int whide(Window* w);
int wshow(Window* w);

// ---------------------------------------------------------------- text, titles, colours
extern int wtitle_fg;
extern int wtitle_bg;
int wputs(Window* w, int row, int col, const char* s);
int wprintf(Window* w, int row, int col, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int wcputs(Window* w, int row, int col, int fg, int bg, const char* s);
int w_block_write(Window* w, int row, int col, const char* const* lines);
int wtitle(Window* w, int edge, int align, const char* s);
void set_title_colors(int fg, int bg);
int wclear(Window* w, int inside);
int wbar(Window* w, int row, int col, int fg, int bg, int count);
void wcolor(Window* w, int fg, int bg);

// ---------------------------------------------------------------- move and scroll
int wmove(Window* w, int top, int left);
int wscroll(Window* w, int inside, int n);

}  // namespace vyx
