/** @file
 * The VYX library as a program includes it, in C or in C++: every layer and
 * the runtime services of the emulated PC. */
#ifndef VYX_VYX_H
#define VYX_VYX_H

#include "crt.h"
#include "input.h"
#include "menu.h"
#include "vyx/version.h"
#include "video.h"
#include "window.h"

#endif
