/*
 * Turns the text of a key file into a flat list of steps in file order. `read_shot_script` loads
 * the file under a size limit and passes the text to `parse_shot_script`, which takes each line's
 * first word as the verb and checks the rest by that verb; key names go through `key_by_name`. One
 * line can give several steps. The first bad line throws, so a caller gets the complete list or
 * none, and nothing is kept between calls.
 */
#include "host/shot_script.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/headless.h"
#include "pc/printable.h"
#include "pc/safe_file.h"

namespace vyx::host {

namespace {

// The high byte of `word` is the scan code and the low byte the character: Enter is scan 1Ch with
// 0Dh. Keys that type no character have 0 there, as Up does. F11 and F12 are listed because their
// codes do not follow on from F10's 44h.
struct NamedKey {
    const char* name;
    uint16_t word;
};

// clang-format off
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B},  {"Tab", 0x0F09},   {"Shift-Tab", 0x0F00},
    {"Backspace", 0x0E08}, {"Space", 0x3920},
    {"Up", 0x4800},    {"Down", 0x5000}, {"Left", 0x4B00},  {"Right", 0x4D00},
    {"Home", 0x4700},  {"End", 0x4F00},  {"PgUp", 0x4900},  {"PgDn", 0x5100},
    {"Ins", 0x5200},   {"Del", 0x5300},  {"F11", 0x8500},   {"F12", 0x8600},
};
// clang-format on

// F1-F10 and their Shift, Ctrl and Alt forms: scan codes 3Bh, 54h, 5Eh, 68h up.
bool function_key(const std::string& name, uint16_t& word) {
    static const std::pair<const char*, uint8_t> prefixes[] = {
        {"F", 0x3B}, {"Shift-F", 0x54}, {"Ctrl-F", 0x5E}, {"Alt-F", 0x68}};
    for (auto [prefix, first] : prefixes) {
        size_t n = std::strlen(prefix);
        // One or two characters must follow the prefix. A bare "F" therefore fails here and is
        // taken as a character by `key_by_name`.
        if (name.compare(0, n, prefix) != 0 || name.size() == n || name.size() > n + 2) continue;
        int k = 0;
        for (size_t i = n; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return false;
            k = k * 10 + (name[i] - '0');
        }
        if (k < 1 || k > 10) return false;
        // F10 gives 3Bh + 9 = 44h, so 0x4400; Shift-F3 gives 54h + 2 = 56h, so 0x5600.
        word = uint16_t((first + k - 1) << 8);
        return true;
    }
    return false;
}

// Never returns, so code after a failed check runs only with valid arguments; the steps gathered
// so far are lost with the exception.
[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    // The file's name and its words as they are shown (pc/printable.h): the
    // message is safe to print whatever the file holds.
    throw ShotScriptError(pc::printable(file) + ":" + std::to_string(line) + ": " + pc::printable(what, 300));
}

bool parse_number(const std::string& s, int& out) {
    // Four digits at most, so the sum cannot overflow an int. A sign is refused too.
    if (s.empty() || s.size() > 4) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool parse_duration(const std::string& s, uint64_t& ns) {
    size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
    // Six digits keep `stoull` from throwing and the product within 64 bits: 999999s is about
    // 10^15 ns. The unit must touch the number, since "500 ms" reaches the caller as two words and
    // is refused there.
    if (digits == 0 || digits > 6) return false;
    uint64_t n = std::stoull(s.substr(0, digits));
    std::string unit = s.substr(digits);
    if (unit == "ms") ns = n * 1'000'000;
    else if (unit == "s") ns = n * 1'000'000'000;
    else return false;
    return true;
}

bool safe_name(const std::string& name) {
    // With no slash among the allowed characters and no dot in front, a name cannot be a path into
    // another folder, nor "..".
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

}  // namespace

bool key_by_name(const std::string& name, uint16_t& word) {
    for (const NamedKey& k : NAMED_KEYS)
        if (name == k.name) return word = k.word, true;
    if (function_key(name, word)) return true;
    // Tried after the table and the function keys. The comma expression sets `word` first, then
    // returns true.
    if (name.size() == 1) return word = keystroke_of(uint8_t(name[0])), true;
    // Ctrl and Alt with a letter, Alt with a digit.
    bool ctrl = name.size() == 6 && name.compare(0, 5, "Ctrl-") == 0;
    bool alt = name.size() == 5 && name.compare(0, 4, "Alt-") == 0;
    if (ctrl || alt) {
        char c = char(std::tolower(static_cast<unsigned char>(name.back())));
        // Digits go with Alt only; Ctrl-1 falls through to the letter test and is refused. 0
        // counts as 10 because it stands after 9 on the top row.
        if (alt && c >= '0' && c <= '9') {
            // The top-row digits: scan codes 78h (1) to 81h (0).
            int d = c == '0' ? 10 : c - '0';
            word = uint16_t((0x77 + d) << 8);
            return true;
        }
        if (c < 'a' || c > 'z') return false;
        uint16_t scan = keystroke_of(uint8_t(c)) & 0xFF00;
        // The scan code is that of the plain letter. Ctrl adds the letter's place in the alphabet
        // as the character, so Ctrl-C has 03h in the low byte; Alt leaves that byte 0.
        word = ctrl ? uint16_t(scan | (c - 'a' + 1)) : scan;
        return true;
    }
    // Needs a small x and exactly four hex digits, so the value always fits the 16-bit word:
    // "0x3B" is refused.
    if (name.size() == 6 && name[0] == '0' && name[1] == 'x') {
        unsigned v = 0;
        for (size_t i = 2; i < 6; ++i) {
            char c = char(std::tolower(static_cast<unsigned char>(name[i])));
            if (c >= '0' && c <= '9') v = v * 16 + unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v = v * 16 + unsigned(c - 'a' + 10);
            else return false;
        }
        word = uint16_t(v);
        return true;
    }
    return false;
}

std::vector<ShotStep> parse_shot_script(const std::string& text, const std::string& file) {
    std::vector<ShotStep> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // `getline` takes off only the line feed. In a file with CR LF line ends the CR left over
        // would be typed as a key by `type`.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line.substr(start));
        std::string verb;
        words >> verb;
        // A new step for each line, so no field carries over from the line before.
        ShotStep step;
        step.line = number;
        if (verb == "type") {
            // The text is cut from the line itself, because reading it by words would lose its
            // spaces. "type hi" has its text from index 5 and gives two KEY steps; a second space
            // after the verb is typed, and so is a #.
            size_t at = line.find("type", start) + 4;
            if (at >= line.size() || line[at] != ' ' || at + 1 >= line.size()) fail(file, number, "type needs text after one space");
            for (char c : line.substr(at + 1)) {
                step.kind = ShotStep::KEY;
                step.key = keystroke_of(uint8_t(c));
                steps.push_back(step);
            }
            continue;
        }
        // A # after the verb does not start a comment here: "key Enter #" presses Enter and then
        // the # key.
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        if (verb == "key") {
            if (args.empty()) fail(file, number, "key needs at least one key name");
            for (const std::string& name : args) {
                step.kind = ShotStep::KEY;
                if (!key_by_name(name, step.key)) fail(file, number, "unknown key name '" + name + "'");
                steps.push_back(step);
            }
        } else if (verb == "click") {
            step.kind = ShotStep::CLICK;
            // The count is tested first, so `args[0]` and `args[1]` exist when they are read. The
            // cell is not checked against a screen size.
            if (args.size() < 2 || args.size() > 3 || !parse_number(args[0], step.row) ||
                !parse_number(args[1], step.col) || step.row < 1 || step.col < 1)
                fail(file, number, "click needs a row and a column (1-based) and at most a button");
            if (args.size() == 3) {
                if (args[2] == "left") step.button = 0;
                else if (args[2] == "right") step.button = 1;
                else if (args[2] == "middle") step.button = 2;
                else fail(file, number, "the button is left, right or middle, not '" + args[2] + "'");
            }
            steps.push_back(step);
        } else if (verb == "wait") {
            step.kind = ShotStep::WAIT;
            if (args.size() != 1 || !parse_duration(args[0], step.ns))
                fail(file, number, "wait needs one duration such as 500ms or 2s");
            steps.push_back(step);
        } else if (verb == "shot") {
            step.kind = ShotStep::SHOT;
            if (args.size() != 1 || !safe_name(args[0]))
                fail(file, number, "shot needs one name of letters, digits, '-', '_' and '.' (not first)");
            step.name = args[0];
            steps.push_back(step);
        } else {
            fail(file, number, "unknown step '" + verb + "' (key, type, click, wait, shot)");
        }
    }
    // A file of blank lines and comments gives an empty list, not an error.
    return steps;
}

std::vector<ShotStep> read_shot_script(const std::string& path) {
    // A key file is a page of steps: one larger than this (or endless) is
    // refused before more of it is read.
    constexpr size_t SHOT_SCRIPT_MAX = size_t(1) << 20;
    std::string text, why;
    // A failure here belongs to no line, so the message has the path and the reader's reason only.
    if (!pc::read_file_limited(path, SHOT_SCRIPT_MAX, text, why))
        throw ShotScriptError(pc::printable(path) + ": " + why);
    return parse_shot_script(text, path);
}

}  // namespace vyx::host
