// SDL2, FreeType and libpng are loaded when they are first needed: a
// session that only draws text maps none of them; the first picture maps
// FreeType and libpng, the window host SDL2. A library that cannot be
// loaded is said by name. (ctest runs each test in a process of its own, so
// what a test finds mapped is what it did itself.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/runtime_library.h"
#include "render/png.h"
#include "render/render.h"
#include "tests/support/session.h"
#ifdef VYX_TEST_WINDOW_HOST
#include "host/window/sdl_api.h"
#endif

namespace vyx::testing {
namespace {

// Whether a shared library whose file name starts with `stem` is mapped.
bool mapped(const std::string& stem) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, stem.size(), stem) == 0) return true;
    }
    return false;
}

TEST(RuntimeLibraries, ATextSessionMapsNoneAndTheFirstPictureMapsFreeTypeAndLibpng) {
    {
        Session pc;
        cls();
        qputs(1, 1, 15, 1, "text only");
        Window* w = wframe(3, 3, 10, 40, 14, 1);
        wputs(w, 1, 1, "a window");
        wclose(w);
    }
    for (const char* stem : {"libSDL2", "libfreetype", "libpng", "libX11", "libformw"})
        EXPECT_FALSE(mapped(stem)) << stem << " is mapped by a session that made no picture";

    Session pc;
    qputs(1, 1, 15, 1, "a picture");
    const std::vector<uint8_t> png = render::encode_png(render::render_current());
    EXPECT_FALSE(png.empty());
    EXPECT_TRUE(mapped("libfreetype"));
    EXPECT_TRUE(mapped("libpng"));
    EXPECT_FALSE(mapped("libSDL2"));
}

#ifdef VYX_TEST_WINDOW_HOST
TEST(RuntimeLibraries, TheWindowHostLoadsSdl2WhenItOpens) {
    EXPECT_FALSE(mapped("libSDL2"));
    std::string why;
    ASSERT_TRUE(host::sdl::load(why)) << why;
    EXPECT_TRUE(mapped("libSDL2"));
    EXPECT_NE(host::sdl::api.GetError, nullptr);
}
#endif

TEST(RuntimeLibraries, ALibraryThatCannotBeLoadedOrLacksAFunctionIsNamed) {
    static const char* const absent[] = {"libvyx-absent-library.so.9", nullptr};
    host::RuntimeLibrary missing("the absent library", absent);
    std::string why;
    EXPECT_FALSE(missing.load(why));
    EXPECT_NE(why.find("the absent library cannot be loaded"), std::string::npos) << why;
    EXPECT_NE(why.find("libvyx-absent-library.so.9"), std::string::npos) << why;
    EXPECT_FALSE(missing.loaded());

    // The first name that loads is taken; a function it lacks is named.
    static const char* const names[] = {"libvyx-absent-library.so.9", "libm.so.6", nullptr};
    host::RuntimeLibrary maths("libm", names);
    ASSERT_TRUE(maths.load(why)) << why;
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(maths.resolve("cos", cosine, why));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    void (*none)() = nullptr;
    EXPECT_FALSE(maths.resolve("vyx_no_such_function", none, why));
    EXPECT_EQ(why, "libm has no vyx_no_such_function (too old a version)");
}

}  // namespace
}  // namespace vyx::testing
