// The headless session of the tests is the public one; this tree's tests
// also reach the C runtime of the emulated PC through it.
#pragma once
#include "vyx.h"
#include "vyx/testing.h"
