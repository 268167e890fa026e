// SDL2's functions for the window host, found at run time (sdl_api.h).
#define VYX_SDL_API_TABLE
#include "host/window/sdl_api.h"

#include "host/runtime_library.h"

#ifndef VYX_SDL2_SONAME
#define VYX_SDL2_SONAME "libSDL2-2.0.so.0"
#endif

namespace vyx::host::sdl {

Api api;

bool load(std::string& why) {
    // A name defined at build time stands ahead of the two usual ones; without it the first two
    // entries are the same.
    static const char* const names[] = {VYX_SDL2_SONAME, "libSDL2-2.0.so.0", "libSDL2.so", nullptr};
    static RuntimeLibrary library("SDL2", names);
    return library.load_table(api, why, [](Api& found, std::string& reason) {
        bool ok = true;
// For CreateWindow this looks up "SDL_CreateWindow" into found.CreateWindow. After one failure `ok
// &&` skips the remaining lookups, so `reason` stays with the first missing function.
#define VYX_SDL_RESOLVE(name) ok = ok && library.resolve("SDL_" #name, found.name, reason);
        VYX_SDL_FUNCTIONS(VYX_SDL_RESOLVE)
#undef VYX_SDL_RESOLVE
        return ok;
    });
}

}  // namespace vyx::host::sdl
