// Placeholder until the terminal host lands: every program runs headless.
#include "host/headless.h"

namespace vyx::pc {
Host& default_host(Config&) {
    static host::Headless headless;
    return headless;
}
}  // namespace vyx::pc
