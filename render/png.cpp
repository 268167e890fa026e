/*
 * Turns an Image into PNG bytes and back through libpng, in memory; the file functions add reading
 * and writing around that. Encoding checks the size, loads libpng, tries for a palette, then hands
 * row pointers to encode_into. Both libpng runs return false after an error, and the public
 * function then throws PngError with the message kept in ErrorSink. need_libpng() has to come
 * before the first libpng call, which goes through a pointer that is null until then.
 */
#include "render/png.h"


#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "pc/safe_file.h"

#include "render/png_api.h"

namespace vyx::render {

namespace {

// libpng reports errors through its error callback; this one keeps the
// message and leaves by longjmp to the setjmp of the call in progress, after
// which the caller throws. No C++ object with a destructor lives between the
// two, so nothing is skipped.
struct ErrorSink {
    char message[200] = "";
};

void on_error(png_structp png, png_const_charp msg) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    // A message over 199 characters is cut, and the array still ends in a zero.
    std::snprintf(sink->message, sizeof sink->message, "%s", msg);
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// The bytes are already in the vector. With a null callback libpng could use its own flush, which
// takes the io pointer for a FILE.
void no_flush(png_structp) {}

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
void read_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot wrap. libpng expects exactly `n`
    // bytes, so a short file is an error, not a partial read.
    if (r->bytes->size() - r->at < n) png_error(png, "the file ends early");
    std::memcpy(data, r->bytes->data() + r->at, n);
    r->at += n;
}

// The image as palette indices when it has at most 256 colours (a text
// screen has at most 16): smaller files, written faster. Empty when not.
struct Indexed {
    std::vector<png_color> palette;
    int bit_depth = 8;
    std::vector<uint8_t> packed;  // rows of indices packed at bit_depth, each row byte-aligned
    size_t row_bytes = 0;
};

// Numbers the colours in order of first appearance, then packs the indices. The palette is
// searched only where the colour changes from the pixel before.
Indexed index_colours(const Image& image) {
    Indexed out;
    std::vector<uint8_t> indices(size_t(image.width) * image.height);
    // No 24-bit colour equals this, so the first pixel is always looked up.
    uint32_t last = 0xFFFFFFFF;
    uint8_t last_index = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint8_t* p = &image.rgb[i * 3];
        uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (c != last) {
            size_t k = 0;
            while (k < out.palette.size() &&
                   (out.palette[k].red != p[0] || out.palette[k].green != p[1] || out.palette[k].blue != p[2]))
                ++k;
            if (k == out.palette.size()) {
                // A 257th colour: the empty palette makes the encoder write RGB. Index 255 is the
                // last that fits a byte.
                if (k == 256) return {};
                out.palette.push_back({p[0], p[1], p[2]});
            }
            last = c;
            last_index = uint8_t(k);
        }
        indices[i] = last_index;
    }
    size_t n = out.palette.size();
    out.bit_depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    int per_byte = 8 / out.bit_depth;
    // Rounded up to whole bytes: at 4 bits a pixel, 5 pixels take (5 + 2 - 1) / 2 = 3 bytes.
    out.row_bytes = (size_t(image.width) + per_byte - 1) / per_byte;
    out.packed.assign(out.row_bytes * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t v = indices[size_t(y) * image.width + x];
            // The leftmost pixel takes the high bits, as PNG packs them: at 4 bits, x = 0 shifts
            // by 4 and x = 1 by 0.
            int shift = 8 - out.bit_depth * (x % per_byte + 1);
            out.packed[size_t(y) * out.row_bytes + size_t(x / per_byte)] |= uint8_t(v << shift);
        }
    return out;
}

// Runs the libpng calls of one encode; false (with sink.message) on error.
bool encode_into(const Image& image, const Indexed& indexed, std::vector<uint8_t>& out,
                 ErrorSink& sink, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in the calls below comes back here with setjmp nonzero. png and info are not
    // changed after it, so the cleanup can rely on them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_compression_level(png, 9);
    bool palette = !indexed.palette.empty();
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height),
                 palette ? indexed.bit_depth : 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_set_PLTE(png, info, indexed.palette.data(), int(indexed.palette.size()));
        // Indexed rows of text compress best unfiltered.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool decode_into(const std::vector<uint8_t>& bytes, Image& image, ErrorSink& sink) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Reader reader{&bytes};
    png_set_read_fn(png, &reader, read_bytes);
    png_read_info(png, info);
    // Palettes and low-depth grey become 8-bit samples and transparency becomes alpha; the next
    // calls cut 16-bit samples to 8, drop the alpha and widen grey to RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // An interlaced file takes several passes: each goes over the same rows and fills in more
    // pixels, so the buffer must be kept between them.
    int passes = png_set_interlace_handling(png);
    // Makes the row size read below count the conversions just asked for.
    png_read_update_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    // png_read_row writes this many bytes a row, so another size would not fit the buffer's rows.
    if (png_get_rowbytes(png, info) != size_t(image.width) * 3) png_error(png, "not an RGB image");
    image.rgb.assign(size_t(image.width) * image.height * 3, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < image.height; ++y)
            png_read_row(png, &image.rgb[size_t(y) * image.width * 3], nullptr);
    // Reads on to the end chunk, so a file cut off after its pixels fails too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// libpng, loaded on the first picture; PngError when it cannot be.
void need_libpng() {
    std::string why;
    if (!libpng::load(why)) throw PngError("PNG: " + why + "; install the Debian package libpng16-16");
}

}  // namespace

std::vector<uint8_t> encode_png(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != size_t(image.width) * image.height * 3)
        throw PngError("PNG: the image is empty or its size does not match its pixels");
    need_libpng();
    Indexed indexed = index_colours(image);
    // Built here, outside the function that calls setjmp, so that a longjmp passes over no
    // vector's destructor.
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = indexed.palette.empty()
                              ? const_cast<png_bytep>(&image.rgb[size_t(y) * image.width * 3])
                              : &indexed.packed[size_t(y) * indexed.row_bytes];
    std::vector<uint8_t> out;
    ErrorSink sink;
    if (!encode_into(image, indexed, out, sink, rows)) throw PngError(std::string("PNG: ") + sink.message);
    return out;
}

void write_png(const Image& image, const std::string& path) {
    // Encoded in full first: a failure here leaves an existing file untouched.
    std::vector<uint8_t> bytes = encode_png(image);
    // Made beside its name and renamed over it: no link followed, no file
    // written into (pc/safe_file.h); readable as the umask allows.
    std::string why;
    if (!pc::write_file_safely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               pc::SHARED_BY_UMASK, why))
        throw PngError(path + ": " + why);
}

Image decode_png(const std::vector<uint8_t>& bytes) {
    need_libpng();
    Image image;
    ErrorSink sink;
    if (!decode_into(bytes, image, sink)) throw PngError(std::string("PNG: ") + sink.message);
    return image;
}

Image read_png(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) throw PngError(path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    try {
        return decode_png(bytes);
    } catch (const PngError& e) {
        throw PngError(path + ": " + e.what());
    }
}

}  // namespace vyx::render
