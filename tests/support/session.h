// The headless session of the tests is the public one (vyx/testing.h); this
// tree's tests also reach the emulated PC, its C runtime and the headless
// host behind the session through it.
#pragma once
#include "host/headless.h"
#include "host/screen.h"
#include "pc/machine.h"
#include "vyx.h"
#include "vyx/testing.h"
