// The C runtime of a program on the emulated PC: the standard-library
// services the library and its programs use, all served by the PC (so console
// output goes through DOS, and time comes from its clock). They are public:
// vyx/crt.h declares them, vyx::crt in C++ and vyx_crt_<name> in C.
#pragma once
#include "vyx/crt.h"
