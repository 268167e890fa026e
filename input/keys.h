// The input layer's declarations live in the public header.
#pragma once
#include "vyx/input.h"
