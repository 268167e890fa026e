// The window manager's library-wide state.
#include "pc/machine.h"
#include "pc/memory.h"
#include "window/console.h"
#include "window/window.h"

namespace vyx {

Window* top_window = nullptr;
int wtitle_fg = 7;
int wtitle_bg = 0;
pc::FarPtr con_prev{};

namespace {
// Any program that uses windows gets wclose_all as the screen layer's exit
// routine (the screen layer cannot name the window layer itself).
const bool exit_routine_set = (video_exit_routine = wclose_all, true);

// The top window shown on the displayed page: where the program works, for
// a host that shows only part of the screen.
bool top_window_area(int& top, int& left, int& bottom, int& right) {
    const int page = pc::peekb(pc::bda::at(pc::bda::ACTIVE_PAGE));
    for (const Window* w = top_window; w != nullptr; w = w->below) {
        if (w->hidden != 0 || w->page != page) continue;
        top = w->top;
        left = w->left;
        bottom = w->bottom;
        right = w->right;
        return true;
    }
    return false;
}
const bool work_area_set = (pc::set_work_area(top_window_area), true);
}  // namespace

}  // namespace vyx
