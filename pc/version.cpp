// The library's version at run time: the version its headers give, fixed
// when the library was built.
#include "vyx/version.h"

namespace vyx {

const char* version() { return VYX_VERSION; }

}  // namespace vyx
