// The renderer's FreeType, which rasterises the PC fonts.
// Loaded at run time (host/runtime_library.h), so a program that makes no
// picture never maps it. Included in place of the library's own header:
// every function called goes through the table below, under its own name.
// A function the code comes to call is added to VYX_FREETYPE_FUNCTIONS and
// given its #define; without them the build fails at the link, naming it.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#define VYX_FREETYPE_FUNCTIONS(X) \
    X(Done_Face) \
    X(Done_FreeType) \
    X(Get_Char_Index) \
    X(Init_FreeType) \
    X(Load_Glyph) \
    X(New_Face) \
    X(Select_Charmap) \
    X(Set_Pixel_Sizes)

namespace vyx::render::freetype {

// The functions, as pointers.
struct Api {
#define VYX_FREETYPE_POINTER(name) decltype(&::FT_##name) name = nullptr;
    VYX_FREETYPE_FUNCTIONS(VYX_FREETYPE_POINTER)
#undef VYX_FREETYPE_POINTER
};

// The table, filled by load().
extern Api api;

// Loads the library and fills the table, once (and again after a failure);
// true when every function was found, else `why` says what is missing.
bool load(std::string& why);

}  // namespace vyx::render::freetype

#ifndef VYX_FREETYPE_API_TABLE
#define FT_Done_Face (::vyx::render::freetype::api.Done_Face)
#define FT_Done_FreeType (::vyx::render::freetype::api.Done_FreeType)
#define FT_Get_Char_Index (::vyx::render::freetype::api.Get_Char_Index)
#define FT_Init_FreeType (::vyx::render::freetype::api.Init_FreeType)
#define FT_Load_Glyph (::vyx::render::freetype::api.Load_Glyph)
#define FT_New_Face (::vyx::render::freetype::api.New_Face)
#define FT_Select_Charmap (::vyx::render::freetype::api.Select_Charmap)
#define FT_Set_Pixel_Sizes (::vyx::render::freetype::api.Set_Pixel_Sizes)
#endif
