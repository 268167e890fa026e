// libpng's functions, found at run time (png_api.h).
#define VYX_PNG_API_TABLE
#include "render/png_api.h"

#include "host/runtime_library.h"

#ifndef VYX_PNG_SONAME
#define VYX_PNG_SONAME "libpng16.so.16"
#endif

namespace vyx::render::libpng {

Api api;

bool load(std::string& why) {
    static const char* const names[] = {VYX_PNG_SONAME, "libpng16.so.16", "libpng.so", nullptr};
    // Static, so the library object outlives this call: the pointers in `api` are used long after
    // load() returns.
    static host::RuntimeLibrary library("libpng", names);
    return library.load_table(api, why, [](Api& found, std::string& reason) {
        bool ok = true;
// After the first missing function `ok` skips the remaining lookups, so `reason` stays the one
// given for it.
#define VYX_PNG_RESOLVE(name) ok = ok && library.resolve("png_" #name, found.name, reason);
        VYX_PNG_FUNCTIONS(VYX_PNG_RESOLVE)
#undef VYX_PNG_RESOLVE
        return ok;
    });
}

}  // namespace vyx::render::libpng
