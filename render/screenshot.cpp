/*
 * Picks a writer by the ending of the path: the image is rendered and written as PNG, while both
 * text forms share one writer that turns a failed write into an exception starting with the path.
 */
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

// Pictures are made beside their name and renamed over it (pc/safe_file.h:
// no link followed, no file written into), readable as the umask allows.
void write_text(const std::string& path, const std::string& text) {
    std::string why;
    if (!pc::write_file_safely(path, text, pc::SHARED_BY_UMASK, why)) throw std::runtime_error(path + ": " + why);
}

}  // namespace

void save_screenshot(const Screen& screen, const std::string& path, const Phases& phases) {
    const size_t dot = path.rfind('.');
    // A slash after the last dot puts the dot in a folder's name, so "out.d/shot" has no ending
    // and is refused. The match is case-sensitive: ".PNG" is refused too.
    const ScreenshotFormat* format =
        dot == std::string::npos || path.find('/', dot) != std::string::npos ? nullptr : screenshot_format(path.substr(dot));
    const std::string_view name = format ? format->name : "";
    if (name == "png")
        write_png(render(screen, phases), path);
    else if (name == "ans")
        write_text(path, ansi_text(screen));
    else if (name == "txt")
        write_text(path, plain_text(screen));
    else
        throw std::invalid_argument(path + ": a screenshot is " + [] {
            std::string endings;
            const size_t n = std::size(SCREENSHOT_FORMATS);
            // The separator depends on the position: three rows give ".png, .ans or .txt".
            for (size_t i = 0; i < n; ++i)
                endings += (i == 0 ? "." : i + 1 < n ? ", ." : " or .") + std::string(SCREENSHOT_FORMATS[i].name);
            return endings;
        }());
}

void save_screenshot(const std::string& path, const Phases& phases) {
    // The capture comes first, even when the ending is then refused.
    save_screenshot(capture(), path, phases);
}

}  // namespace vyx::render
