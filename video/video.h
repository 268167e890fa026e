// The screen layer's declarations live in the public header.
#pragma once
#include "vyx/video.h"
