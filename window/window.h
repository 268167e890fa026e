// The window layer's declarations live in the public header.
#pragma once
#include "vyx/window.h"
