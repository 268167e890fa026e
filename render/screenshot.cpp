#include "render/screenshot.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "render/png.h"
#include "render/text.h"

namespace vyx::render {

namespace {

bool ends_with(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), std::streamsize(text.size()));
    if (out) out.close();
    if (!out) throw std::runtime_error(path + ": " + std::strerror(errno));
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
