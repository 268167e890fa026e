// The window manager's library-wide state.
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
}  // namespace

}  // namespace vyx
