// Every key of the PC keyboard that the terminal host delivers, with the
// bytes an xterm-compatible terminal sends for it and the BIOS keystroke word
// (scan code high, character low) the program must receive.
#pragma once
#include <cstdint>
#include <string>

namespace vyx::testing {

struct KeyCase {
    const char* name;
    std::string bytes;
    uint16_t bios;
};

// Every key of the set, as an xterm-compatible terminal sends it.
// clang-format off
inline const KeyCase KEY_TABLE[] = {
    // letters, digits, punctuation (US layout scan codes)
    {"a", "a", 0x1E61},          {"A", "A", 0x1E41},          {"z", "z", 0x2C7A},
    {"Q", "Q", 0x1051},          {"m", "m", 0x326D},          {"1", "1", 0x0231},
    {"0", "0", 0x0B30},          {"!", "!", 0x0221},          {"@", "@", 0x0340},
    {"(", "(", 0x0A28},          {")", ")", 0x0B29},          {"-", "-", 0x0C2D},
    {"_", "_", 0x0C5F},          {"=", "=", 0x0D3D},          {"+", "+", 0x0D2B},
    {"[", "[", 0x1A5B},          {"}", "}", 0x1B7D},          {";", ";", 0x273B},
    {":", ":", 0x273A},          {"'", "'", 0x2827},          {"\"", "\"", 0x2822},
    {"`", "`", 0x2960},          {"~", "~", 0x297E},          {"\\", "\\", 0x2B5C},
    {"|", "|", 0x2B7C},          {",", ",", 0x332C},          {"<", "<", 0x333C},
    {".", ".", 0x342E},          {"/", "/", 0x352F},          {"?", "?", 0x353F},
    {"space", " ", 0x3920},
    // Enter, Esc, Tab, Shift-Tab, Backspace
    {"Enter", "\r", 0x1C0D},     {"Ctrl-Enter", "\n", 0x1C0A}, {"Esc", "\x1b", 0x011B},
    {"Tab", "\t", 0x0F09},       {"Shift-Tab", "\x1b[Z", 0x0F00},
    {"Backspace", "\x7f", 0x0E08},
    // Ctrl combinations
    {"Ctrl-A", "\x01", 0x1E01},  {"Ctrl-B", "\x02", 0x3002},  {"Ctrl-D", "\x04", 0x2004},
    {"Ctrl-H", "\x08", 0x2308},  {"Ctrl-L", "\x0c", 0x260C},  {"Ctrl-Z", "\x1a", 0x2C1A},
    {"Ctrl-@", std::string(1, '\0'), 0x0300},                 {"Ctrl-\\", "\x1c", 0x2B1C},
    {"Ctrl-]", "\x1d", 0x1B1D},  {"Ctrl-^", "\x1e", 0x071E},  {"Ctrl-_", "\x1f", 0x0C1F},
    // Alt combinations (Esc prefix)
    {"Alt-a", "\x1b" "a", 0x1E00}, {"Alt-X", "\x1b" "X", 0x2D00}, {"Alt-1", "\x1b" "1", 0x7800},
    {"Alt-0", "\x1b" "0", 0x8100}, {"Alt--", "\x1b-", 0x8200},    {"Alt-=", "\x1b=", 0x8300},
    {"Alt-;", "\x1b;", 0x2700},    {"Alt-/", "\x1b/", 0x3500},    {"Alt-space", "\x1b ", 0x3920},
    {"Alt-Enter", "\x1b\r", 0x1C00}, {"Alt-Backspace", "\x1b\x7f", 0x0E00},
    {"Alt-Tab", "\x1b\t", 0xA500},
    // F1-F12: xterm, rxvt and the linux console
    {"F1", "\x1bOP", 0x3B00},    {"F2", "\x1bOQ", 0x3C00},    {"F3", "\x1bOR", 0x3D00},
    {"F4", "\x1bOS", 0x3E00},    {"F5", "\x1b[15~", 0x3F00},  {"F6", "\x1b[17~", 0x4000},
    {"F7", "\x1b[18~", 0x4100},  {"F8", "\x1b[19~", 0x4200},  {"F9", "\x1b[20~", 0x4300},
    {"F10", "\x1b[21~", 0x4400}, {"F11", "\x1b[23~", 0x8500}, {"F12", "\x1b[24~", 0x8600},
    {"F1 rxvt", "\x1b[11~", 0x3B00}, {"F4 rxvt", "\x1b[14~", 0x3E00},
    {"F1 linux", "\x1b[[A", 0x3B00}, {"F5 linux", "\x1b[[E", 0x3F00},
    {"Shift-F1", "\x1b[1;2P", 0x5400}, {"Ctrl-F2", "\x1b[1;5Q", 0x5F00},
    {"Alt-F4", "\x1b[1;3S", 0x6B00},   {"Shift-F5", "\x1b[15;2~", 0x5800},
    {"Ctrl-F10", "\x1b[21;5~", 0x6700}, {"Alt-F12", "\x1b[24;3~", 0x8C00},
    // cursor and editing keys, normal and application cursor modes
    {"Up", "\x1b[A", 0x4800},    {"Down", "\x1b[B", 0x5000},  {"Right", "\x1b[C", 0x4D00},
    {"Left", "\x1b[D", 0x4B00},  {"Up app", "\x1bOA", 0x4800}, {"Left app", "\x1bOD", 0x4B00},
    {"Home", "\x1b[H", 0x4700},  {"End", "\x1b[F", 0x4F00},   {"Home app", "\x1bOH", 0x4700},
    {"End app", "\x1bOF", 0x4F00}, {"Home vt", "\x1b[1~", 0x4700}, {"End vt", "\x1b[4~", 0x4F00},
    {"Home rxvt", "\x1b[7~", 0x4700}, {"End rxvt", "\x1b[8~", 0x4F00},
    {"Ins", "\x1b[2~", 0x5200},  {"Del", "\x1b[3~", 0x5300},  {"PgUp", "\x1b[5~", 0x4900},
    {"PgDn", "\x1b[6~", 0x5100},
    {"Ctrl-Left", "\x1b[1;5D", 0x7300}, {"Ctrl-Right", "\x1b[1;5C", 0x7400},
    {"Ctrl-Home", "\x1b[1;5H", 0x7700}, {"Ctrl-End", "\x1b[1;5F", 0x7500},
    {"Ctrl-PgUp", "\x1b[5;5~", 0x8400}, {"Ctrl-PgDn", "\x1b[6;5~", 0x7600},
    {"Alt-Up", "\x1b[1;3A", 0x9800},    {"Shift-Up", "\x1b[1;2A", 0x4800},
    {"Ctrl-Del", "\x1b[3;5~", 0x9300},
    {"keypad Enter", "\x1bOM", 0x1C0D},
    // xterm's modifyOtherKeys form
    {"Ctrl-Enter mok", "\x1b[27;5;13~", 0x1C0A}, {"Alt-b mok", "\x1b[27;3;98~", 0x3000},
};
// clang-format on

}  // namespace vyx::testing
