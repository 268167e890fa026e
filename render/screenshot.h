// One call to save the screen of the running PC, in the format a file name
// asks for: from a test (with the headless session), a tool, or a program.
#pragma once
#include <string>
#include <string_view>
#include <iterator>

#include "render/render.h"


namespace vyx::render {

// The forms a screenshot is written in, chosen by the file name's ending:
// the one list that save_screenshot, VYX_SNAPSHOT_FORMATS and vyx-shot's
// --formats read. A new form is a row here and its writer in
// save_screenshot.
struct ScreenshotFormat {
    const char* name;  // the word the settings take; the file's ending is "." and it
    const char* what;
};
inline constexpr ScreenshotFormat SCREENSHOT_FORMATS[] = {
    {"png", "the rendered image"},
    {"ans", "ANSI text in the card's colours, UTF-8"},
    {"txt", "plain text, UTF-8"},
};

// The format of that word (or of a file with that ending, given with its
// dot); null for none.
constexpr const ScreenshotFormat* screenshot_format(std::string_view word) {
    if (!word.empty() && word.front() == '.') word.remove_prefix(1);
    for (const ScreenshotFormat& f : SCREENSHOT_FORMATS)
        if (word == f.name) return &f;
    return nullptr;
}

// The words as a message lists them: "png, ans or txt" (`last` joins the
// last two).
inline std::string screenshot_format_words(const char* last = " or ") {
    std::string out;
    const size_t n = std::size(SCREENSHOT_FORMATS);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += i + 1 < n ? ", " : last;
        out += SCREENSHOT_FORMATS[i].name;
    }
    return out;
}

// Writes the displayed screen to `path`: ".png" the rendered image (blink
// and cursor phases as given), ".ans" ANSI text in the card's colours,
// ".txt" plain text (both UTF-8). Throws std::runtime_error (PngError,
// FontError, or a file error naming the file) and std::invalid_argument for
// another extension.
// (save_screenshot(path, phases) itself: vyx/screenshot.h.)
void save_screenshot(const Screen& screen, const std::string& path, const Phases& phases = {});

}  // namespace vyx::render

