// FreeType's functions, found at run time (freetype_api.h).
#define VYX_FREETYPE_API_TABLE
#include "render/freetype_api.h"

#include "host/runtime_library.h"

#ifndef VYX_FREETYPE_SONAME
#define VYX_FREETYPE_SONAME "libfreetype.so.6"
#endif

namespace vyx::render::freetype {

Api api;

bool load(std::string& why) {
    static const char* const names[] = {VYX_FREETYPE_SONAME, "libfreetype.so.6", "libfreetype.so", nullptr};
    // Being static, it keeps its state between calls and the lambda can use it without a capture.
    static host::RuntimeLibrary library("FreeType", names);
    return library.load_table(api, why, [](Api& found, std::string& reason) {
        bool ok = true;
// The && stops looking up names after the first one that fails, so later functions cannot
// overwrite the reason given for it.
#define VYX_FREETYPE_RESOLVE(name) ok = ok && library.resolve("FT_" #name, found.name, reason);
        VYX_FREETYPE_FUNCTIONS(VYX_FREETYPE_RESOLVE)
#undef VYX_FREETYPE_RESOLVE
        return ok;
    });
}

}  // namespace vyx::render::freetype
