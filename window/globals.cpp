// The window manager's library-wide state.
#include "window/console.h"
#include "window/window.h"

namespace vyx {

Window* top_window = nullptr;
int wtitle_fg = 7;
int wtitle_bg = 0;
pc::FarPtr con_prev{};

}  // namespace vyx
