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
// Takes w off the screen: its cells into saved_self, saved_under back on the
// screen, hidden = state. 1 done (or w already off); 0 when saved_self could
// not be allocated, with nothing changed.
int w_stash(Window* w, int state);
// Puts w back: the screen beneath into saved_under, saved_self drawn, hidden
// = 0. 0 with nothing changed unless w is off with hidden == state.
int w_unstash(Window* w, int state);
// Takes off the screen every visible window above w that overlaps it (and,
// before each, the ones above that overlap that one). 1 when any was taken.
int w_lift(Window* w);
// Puts back the lifted windows from p up to the top, lowest first.
void w_restore_lifted(Window* p);

// Whether the operation after w_prepare_lift also takes w itself off.
enum class SelfBuffer { NONE, IF_LIFTED, ALWAYS };
// Makes sure that every window w_lift(w) would take off has its saved_self,
// and w too as `self` says, so that the stash calls of the operation that
// follows cannot fail halfway. 0 when a buffer could not be had: the buffers
// this call allocated are freed again and nothing has changed.
int w_prepare_lift(Window* w, SelfBuffer self);

// The stack operations with their outcome: 1 done (or nothing to do), 0
// refused for want of memory with nothing changed. wstack calls these.
int w_raise(Window* w);
int w_hide(Window* w);
// Takes w off the screen and out of the stack; cannot fail.
void w_unlink(Window* w);
int w_show(Window* w);

// The placement rule of wmove: w's edges become the given corner, pushed
// back onto a screen of `columns` x `rows` cells, its size kept.
void w_clamp(Window* w, int top, int left, int columns, int rows);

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
