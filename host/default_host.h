// The host a program gets when it simply uses the library: chosen by the
// settings (VYX_HOST; else the terminal host when there is a controlling
// terminal, else the window host when there is a display, else headless),
// with the machine the settings describe read into `config`. The PC powers
// on with it through the one registration host/default_host.cpp makes
// (pc::register_default_host).
#pragma once
#include "pc/machine.h"

namespace vyx::host {

pc::Host& default_host(pc::Config& config);

}  // namespace vyx::host
