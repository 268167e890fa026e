/*
 * Keeps the table of settings and reads their values from the process environment afresh on each
 * call. A read by `word` looks up the row, fetches the value, compares it with the row's words and
 * hands one that matches none to `refuse`; `whole` does the same for a number, with bounds its
 * caller gives. The only state kept between calls is the map in `word` of values already refused,
 * so running `check_words` early keeps later reads of the same values quiet.
 */
#include "host/settings.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <strings.h>

#include "pc/printable.h"

namespace vyx::host::settings {

namespace {

// The null at the end stops the loops in `words_said` and `word`, which know no length; a list
// without it would be read past its end. `word` returns views of these literals, so its results
// stay valid for the whole run.
constexpr const char* HOST_WORDS[] = {"terminal", "window", "headless", nullptr};
constexpr const char* ADAPTER_WORDS[] = {"mda", "cga", "ega", "vga", "mcga", nullptr};
constexpr const char* MOUSE_WORDS[] = {"1", "0", nullptr};
constexpr const char* PALETTE_WORDS[] = {"terminal", "256", "direct", "mono", nullptr};
constexpr const char* ASPECT_WORDS[] = {"4:3", "square", nullptr};
constexpr const char* STDOUT_WORDS[] = {"console", "file", nullptr};

// A row that has words needs an `instead` as well: `word` passes it to `refuse` as a string_view,
// which cannot be made from null.
constexpr std::array TABLE = {
    Setting{HOST, "`terminal`, `window`, `headless`",
            "terminal when `/dev/tty` opens, else window when there is a display, else headless",
            "the host that shows the PC", HOST_WORDS, "choosing by the terminal", false},
    Setting{ADAPTER, "`mda`, `cga`, `ega`, `vga`, `mcga`", "`vga`", "the PC's display adapter", ADAPTER_WORDS,
            "using vga", true},
    Setting{MOUSE, "`1`, `0` (a mouse driver is installed or not)", "`1`", "whether the PC has a mouse driver",
            MOUSE_WORDS, "a mouse driver is installed", false},
    Setting{SNAPSHOT, "a folder: a PNG at each idle point where the screen changed (see Screenshots)", "none",
            "screenshots of the session", nullptr, nullptr, false},
    Setting{SNAPSHOT_FORMATS, "`png`, `ans`, `txt`, comma-separated", "`png`",
            "the forms each screenshot is written in", nullptr, nullptr, false},
    Setting{PALETTE,
            "`terminal` (the terminal's own 16 or 8 colours), `256`, `direct` (the adapter's colours in "
            "that form), `mono` (attributes only)",
            "the best the terminal has", "how the terminal host shows the adapter's colours", PALETTE_WORDS,
            "using the best the terminal has", false},
    Setting{RECORD, "a file: the session's input is recorded there (see Recording and replay)", "none",
            "records the session's input", nullptr, nullptr, false},
    Setting{REPLAY, "a recording: the program runs from it, on the recorded machine", "none",
            "replays a recording: its machine, then its input", nullptr, nullptr, false},
    Setting{FRAMES, "a file: the screens the session shows are logged there, for `vyx-export`", "none",
            "logs the screens shown", nullptr, nullptr, false},
    Setting{STDOUT,
            "`console` (the program's standard output shows on the PC's screen, as under DOS), `file` (it "
            "goes to file descriptor 1 as written)",
            "`console`, unless standard output is a file, a pipe or a socket (a replay: as recorded)",
            "where the program's standard output goes, the same in every host", STDOUT_WORDS,
            "as standard output is", false},
    Setting{ESCDELAY,
            "milliseconds (0 to 10000) a lone Esc waits for the rest of a key's sequence, where the "
            "terminal has no keyboard protocol",
            "`25`", "how long the terminal host waits after a lone Esc", nullptr, nullptr, false},
    Setting{WINDOW_SCALE, "a whole factor (1, 2, 3 ...) across; down, the one nearest 4:3 (as many, with `square`)",
            "the largest at which the window fits on the display", "the window host's scale", nullptr, nullptr,
            false},
    Setting{WINDOW_ASPECT,
            "`4:3` (the monitor's shape: whole factors across and down nearest 4:3, every row the same "
            "height), `square` (each pixel of the card square)",
            "`4:3`", "the window host's picture shape", ASPECT_WORDS, "using 4:3", false},
    Setting{SNAPSHOT_SCRIPT,
            "a key file: the keys typed and the pictures taken, as `vyx-shot` runs it (see Screenshots)",
            "none", "a scripted tour of screenshots", nullptr, nullptr, false},
    Setting{SNAPSHOT_PREFIX, "letters, digits, `-`, `_`, `.`: put before each scripted picture's name", "none",
            "the scripted pictures' names", nullptr, nullptr, false},
    Setting{FONT_DIR, "a folder holding the PC's TrueType fonts, for the pictures",
            "the folder the build was given (`/usr/share/fonts/pc`)", "where the renderer finds its fonts", nullptr,
            nullptr, false},
};

}  // namespace

std::span<const Setting> table() { return TABLE; }

const Setting& find(std::string_view name) {
    for (const Setting& s : TABLE)
        if (name == s.name) return s;
    // A string_view need not end in NUL, so its length goes along as the precision.
    std::fprintf(stderr, "vyx: %.*s is not a setting\n", int(name.size()), name.data());
    std::abort();
}

const char* value(const char* name) {
    // Called only for its check: a misspelt name aborts here even when no such variable is set,
    // instead of reading as unset for ever.
    find(name);
    return environment(name);
}

const char* environment(const char* name) {
    // The pointer leads into the environment itself, so changing the variable later can make it
    // stale; `word` copies the value it has to remember.
    const char* v = std::getenv(name);
    return v != nullptr && *v != 0 ? v : nullptr;
}

std::string words_said(const Setting& setting) {
    std::string out;
    if (setting.words == nullptr) return out;
    for (size_t i = 0; setting.words[i] != nullptr; ++i) {
        // Looking one word ahead stays inside the list, because word i is not null and the next is
        // at worst the end mark. Three words give "terminal, window or headless", two give "1 or
        // 0".
        if (i > 0) out += setting.words[i + 1] != nullptr ? ", " : " or ";
        out += setting.words[i];
    }
    return out;
}

namespace {

// The adapter's row sets `any_case`, so "VGA" matches "vga"; the host's row does not, so "Window"
// is refused.
bool same_word(const char* a, const char* b, bool any_case) {
    return any_case ? strcasecmp(a, b) == 0 : std::strcmp(a, b) == 0;
}

}  // namespace

std::string_view word(const char* name) {
    const Setting& s = find(name);
    const char* v = value(name);
    // A setting without a word list gives an empty view whatever its value, and nothing is said.
    if (v == nullptr || s.words == nullptr) return {};
    for (size_t i = 0; s.words[i] != nullptr; ++i)
        if (same_word(v, s.words[i], s.any_case)) return s.words[i];
    // Said once for each value, however many parts read the setting.
    static std::map<std::string, std::string> said;
    // `try_emplace` stores the value only if the name has no entry yet; otherwise the earlier
    // value stays, to be compared below. One value is held per name, the last one refused: reading
    // x, x, y gives a message for the first x and for y.
    auto [at, fresh] = said.try_emplace(name, v);
    if (fresh || at->second != v) {
        at->second = v;
        refuse(name, v, words_said(s), s.instead);
    }
    return {};
}

void check_words() {
    // The word returned is dropped; the call is made for the message it may print. Numbers are not
    // covered: `whole` says a bad one when it is read.
    for (const Setting& s : TABLE)
        if (s.words != nullptr) word(s.name);
}

void refuse(const char* name, std::string_view value, std::string_view expected, std::string_view instead) {
    // Held in a local string so that the pointer from `c_str` is still valid while the message is
    // printed.
    const std::string v = shown(value);
    std::fprintf(stderr, "vyx: %s=%s is not %.*s; %.*s\n", name, v.c_str(), int(expected.size()),
                 expected.data(), int(instead.size()), instead.data());
}

int whole(const char* name, int lo, int hi, std::string_view instead) {
    const char* s = value(name);
    // 0 also stands for a refused value, so a caller can tell a real value from none only if `lo`
    // is above 0.
    if (s == nullptr) return 0;
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    // The whole text must be a number: "3x" stops at the x, and "abc" stops at its first letter
    // with n 0, so both are refused. An empty string never gets here, as `value` gives null for
    // it. The range is checked on the long, before the cast could cut it.
    if (*end == 0 && n >= lo && n <= hi) return static_cast<int>(n);
    refuse(name, s, "a whole factor from " + std::to_string(lo) + " to " + std::to_string(hi), instead);
    return 0;
}

std::string shown(std::string_view value) { return pc::printable(value); }

}  // namespace vyx::host::settings
