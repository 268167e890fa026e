// Placeholder until the timer lands.
#include "pc/services.h"

namespace vyx::pc {
void install_timer() {}
}  // namespace vyx::pc
