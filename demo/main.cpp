// vyx_demo: the demonstration program of the VYX library.
#include "demo/demo.h"

int main() { return vyx::demo::demo_main(); }
