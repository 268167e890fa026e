// The window host's entry in a build without SDL2: there is no window host.
#include "host/settings.h"
#include "host/window/window.h"

namespace vyx::host {

bool display_named() {
    return settings::environment("DISPLAY") != nullptr || settings::environment("WAYLAND_DISPLAY") != nullptr;
}

std::unique_ptr<pc::Host> open_window(std::string& why) {
    why = "this build has no window host (SDL2 was not found when it was built)";
    return nullptr;
}

}  // namespace vyx::host
