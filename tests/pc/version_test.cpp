// The library's version at run time is the headers' version, under its C++
// name and its C name alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vyx/version.h"

extern "C" const char* vyx_version(void);  // the C name, as a C program declares it

namespace vyx {
namespace {

TEST(Version, AtRunTimeIsTheHeadersUnderBothNames) {
    ASSERT_NE(version(), nullptr);
    EXPECT_STREQ(version(), VYX_VERSION);
    EXPECT_STREQ(vyx_version(), VYX_VERSION);
    EXPECT_EQ(std::string(VYX_VERSION), std::to_string(VYX_VERSION_MAJOR) + "." +
                                            std::to_string(VYX_VERSION_MINOR) + "." +
                                            std::to_string(VYX_VERSION_PATCH));
}

}  // namespace
}  // namespace vyx
