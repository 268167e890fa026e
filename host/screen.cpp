// Placeholder until the screen reader lands.
#include "host/screen.h"

namespace vyx::host {
std::string screen_text(bool) { return {}; }
}  // namespace vyx::host
