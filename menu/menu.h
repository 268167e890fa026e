// The menus' declarations live in the public header.
#pragma once
#include "vyx/menu.h"
