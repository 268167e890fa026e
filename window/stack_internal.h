// The window stack's own operations, shared by the stack, the window text
// writes and wmove. Not part of the application interface.
#pragma once
#include "window/window.h"

namespace vyx {

// Unlinks w from the stack; w's own links are left as they are.
void w_detach(Window* w);
// Links w in as the top window.
void w_attach(Window* w);
// Depth 1, 2, 3 ... from top_window down.
void w_renumber();
// 1 when a and b are on the same page and share at least one cell.
int w_overlap(const Window* a, const Window* b);
// The stack operations with their outcome: 1 done (or nothing to do), 0
// refused for want of memory (w's own saved_self, the first time it goes
// off the screen) with nothing changed. wstack calls these.
int w_raise(Window* w);
int w_hide(Window* w);
// Takes w off the screen and out of the stack; cannot fail.
void w_unlink(Window* w);
int w_show(Window* w);
// Moves visible w, its size kept, to the top-left corner given (a place
// that keeps it whole on the screen) and makes it the top window; 0 with
// nothing changed when its saved_self cannot be had.
int w_move_to(Window* w, int top, int left);
// The same with the page size as the BIOS data area gives it now.
int w_move_to(Window* w, int top, int left, unsigned page_size);
// Makes w the top window; the windows that were above it go one deeper.
void w_to_top(Window* w);

// The placement rule of wmove: w's edges become the given corner, pushed
// back onto a screen of `columns` x `rows` cells, its size kept.
void w_clamp(Window* w, int top, int left, int columns, int rows);

namespace detail {
// Whether a move's straight copies go in 32-byte steps: where the processor
// has them, asked at the first move. Tests turn them off to check the
// 16-byte steps too.
bool wide_moves();
void set_wide_moves(bool wide);
}  // namespace detail

// Makes the window's page the working page for the lifetime of the object,
// then gives the remembered working page back.
class WorkPageScope {
  public:
    explicit WorkPageScope(const Window* w);
    ~WorkPageScope();
    WorkPageScope(const WorkPageScope&) = delete;
    WorkPageScope& operator=(const WorkPageScope&) = delete;

  private:
    int saved_;
};

}  // namespace vyx
