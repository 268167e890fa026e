// The window host's entry in a build without SDL2: there is no window host.
#include <cstdlib>

#include "host/window/window.h"

namespace vyx::host {

bool display_named() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != 0) || (wayland != nullptr && *wayland != 0);
}

std::unique_ptr<pc::Host> open_window(std::string& why) {
    why = "this build has no window host (SDL2 was not found when it was built)";
    return nullptr;
}

}  // namespace vyx::host
