// Placeholder until the window manager lands.
#include "window/window.h"

namespace vyx {
void wclose_all() {}
}  // namespace vyx
