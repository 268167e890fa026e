#include "render/screenshot.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "pc/safe_file.h"
#include "render/png.h"
#include "render/text.h"

namespace vyx::render {

namespace {

bool ends_with(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Pictures are made beside their name and renamed over it (pc/safe_file.h:
// no link followed, no file written into), readable as the umask allows.
void write_text(const std::string& path, const std::string& text) {
    std::string why;
    if (!pc::write_file_safely(path, text, pc::SHARED_BY_UMASK, why)) throw std::runtime_error(path + ": " + why);
}

}  // namespace

void save_screenshot(const Screen& screen, const std::string& path, const Phases& phases) {
    if (ends_with(path, ".png"))
        write_png(render(screen, phases), path);
    else if (ends_with(path, ".ans"))
        write_text(path, ansi_text(screen));
    else if (ends_with(path, ".txt"))
        write_text(path, plain_text(screen));
    else
        throw std::invalid_argument(path + ": a screenshot is .png, .ans or .txt");
}

void save_screenshot(const std::string& path, const Phases& phases) {
    save_screenshot(capture(), path, phases);
}

}  // namespace vyx::render
