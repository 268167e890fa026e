// The VYX library as this tree's programs include it: the public umbrella
// header and the C runtime of the emulated PC.
#pragma once

#include "pc/crt.h"
#include "vyx/vyx.h"
