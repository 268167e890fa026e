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

#if !defined(__cplusplus) && defined(__GNUC__)
/* A call of a function nothing declares (a misspelt name, a header left out)
 * is not C since C99; compilers before GCC 14 still accept it with a warning
 * and link the call to whatever symbol has that name. In a file that uses VYX
 * it is an error, so that it never reaches the C library by mistake. */
#pragma GCC diagnostic error "-Wimplicit-function-declaration"
#endif

#endif
