// The key file of a screenshot tour (the vyx-shot tool, VYX_SNAPSHOT_SCRIPT):
// what to type, click and wait for, and when to take each picture. One
// step per line; blank lines and lines starting with # are skipped:
//   key NAME...           keys by name: Enter Esc Tab Shift-Tab Backspace
//                         Space Up Down Left Right Home End PgUp PgDn Ins Del
//                         F1-F12, Shift-/Ctrl-/Alt-F1..F10, Ctrl-A..Z,
//                         Alt-A..Z, Alt-0..9, a single character, or a BIOS
//                         word in hex (0x3B00)
//   type TEXT             the rest of the line, typed one character a key
//   click ROW COL [BUTTON]  a click at a 1-based cell: left (default), right, middle
//   wait DURATION         the program runs on by itself for DURATION of its
//                         own time (500ms, 2s); the next steps then come at
//                         its first keyboard check, even in a loop that never
//                         waits
//   shot NAME             a picture of the screen: NAME.png (and .ans, .txt
//                         as asked); NAME is letters, digits, '-', '_', '.'
// Keys and clicks go in one at a time, each when the program waits for
// input with its screen settled; shots are taken at such moments too.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyx::host {

struct ShotStep {
    enum Kind { KEY, CLICK, WAIT, SHOT } kind = KEY;
    uint16_t key = 0;      // KEY: the BIOS word
    int row = 0, col = 0;  // CLICK: 1-based cell
    int button = 0;        // CLICK: 0 left, 1 right, 2 middle
    uint64_t ns = 0;       // WAIT
    std::string name;      // SHOT
    int line = 0;          // where it stands in the file
};

// Thrown for a line the format does not allow: "FILE:LINE: what is wrong".
struct ShotScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<ShotStep> parse_shot_script(const std::string& text, const std::string& file_name);
// Reads and parses a file; a file that cannot be read is a ShotScriptError.
std::vector<ShotStep> read_shot_script(const std::string& path);

// The BIOS word of a key name as the key step takes it; false when unknown.
bool key_by_name(const std::string& name, uint16_t& word);

}  // namespace vyx::host
