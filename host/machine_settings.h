// The emulated PC's own settings: its display adapter (VYX_ADAPTER) and
// whether it has a mouse driver (VYX_MOUSE), read by every host's choice.
#pragma once
#include "pc/machine.h"

namespace vyx::host {

// Sets `config.adapter` and `config.mouse` from the settings; a value a
// setting does not take leaves the default (and is said, once).
void read_machine_settings(pc::Config& config);

}  // namespace vyx::host
