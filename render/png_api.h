// The renderer's libpng, which writes and reads PNG pictures.
// Loaded at run time (host/runtime_library.h), so a program that makes no
// picture never maps it. Included in place of the library's own header:
// every function called goes through the table below, under its own name.
// A function the code comes to call is added to VYX_PNG_FUNCTIONS and
// given its #define; without them the build fails at the link, naming it.
#pragma once
#include <png.h>

#include <string>

#define VYX_PNG_FUNCTIONS(X) \
    X(create_info_struct) \
    X(create_read_struct) \
    X(create_write_struct) \
    X(destroy_read_struct) \
    X(destroy_write_struct) \
    X(error) \
    X(get_error_ptr) \
    X(get_image_height) \
    X(get_image_width) \
    X(get_io_ptr) \
    X(get_rowbytes) \
    X(set_longjmp_fn) \
    X(longjmp) \
    X(read_end) \
    X(read_info) \
    X(read_row) \
    X(read_update_info) \
    X(set_IHDR) \
    X(set_PLTE) \
    X(set_compression_level) \
    X(set_expand) \
    X(set_filter) \
    X(set_gray_to_rgb) \
    X(set_interlace_handling) \
    X(set_read_fn) \
    X(set_strip_16) \
    X(set_strip_alpha) \
    X(set_write_fn) \
    X(write_end) \
    X(write_image) \
    X(write_info)

namespace vyx::render::libpng {

// The functions, as pointers.
struct Api {
#define VYX_PNG_POINTER(name) decltype(&::png_##name) name = nullptr;
    VYX_PNG_FUNCTIONS(VYX_PNG_POINTER)
#undef VYX_PNG_POINTER
};

// The table, filled by load().
extern Api api;

// Loads the library and fills the table, once (and again after a failure);
// true when every function was found, else `why` says what is missing.
bool load(std::string& why);

}  // namespace vyx::render::libpng

#ifndef VYX_PNG_API_TABLE
#define png_create_info_struct (::vyx::render::libpng::api.create_info_struct)
#define png_create_read_struct (::vyx::render::libpng::api.create_read_struct)
#define png_create_write_struct (::vyx::render::libpng::api.create_write_struct)
#define png_destroy_read_struct (::vyx::render::libpng::api.destroy_read_struct)
#define png_destroy_write_struct (::vyx::render::libpng::api.destroy_write_struct)
#define png_error (::vyx::render::libpng::api.error)
#define png_get_error_ptr (::vyx::render::libpng::api.get_error_ptr)
#define png_get_image_height (::vyx::render::libpng::api.get_image_height)
#define png_get_image_width (::vyx::render::libpng::api.get_image_width)
#define png_get_io_ptr (::vyx::render::libpng::api.get_io_ptr)
#define png_get_rowbytes (::vyx::render::libpng::api.get_rowbytes)
#define png_set_longjmp_fn (::vyx::render::libpng::api.set_longjmp_fn)
#define png_longjmp (::vyx::render::libpng::api.longjmp)
#define png_read_end (::vyx::render::libpng::api.read_end)
#define png_read_info (::vyx::render::libpng::api.read_info)
#define png_read_row (::vyx::render::libpng::api.read_row)
#define png_read_update_info (::vyx::render::libpng::api.read_update_info)
#define png_set_IHDR (::vyx::render::libpng::api.set_IHDR)
#define png_set_PLTE (::vyx::render::libpng::api.set_PLTE)
#define png_set_compression_level (::vyx::render::libpng::api.set_compression_level)
#define png_set_expand (::vyx::render::libpng::api.set_expand)
#define png_set_filter (::vyx::render::libpng::api.set_filter)
#define png_set_gray_to_rgb (::vyx::render::libpng::api.set_gray_to_rgb)
#define png_set_interlace_handling (::vyx::render::libpng::api.set_interlace_handling)
#define png_set_read_fn (::vyx::render::libpng::api.set_read_fn)
#define png_set_strip_16 (::vyx::render::libpng::api.set_strip_16)
#define png_set_strip_alpha (::vyx::render::libpng::api.set_strip_alpha)
#define png_set_write_fn (::vyx::render::libpng::api.set_write_fn)
#define png_write_end (::vyx::render::libpng::api.write_end)
#define png_write_image (::vyx::render::libpng::api.write_image)
#define png_write_info (::vyx::render::libpng::api.write_info)
#endif
