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

namespace vyx::testing {

// Keys as each terminal type sends them where that differs from xterm's
// (or where xterm's own differ from the table above): the decoder knows some
// by itself and finds the others in the type's terminfo entry.
struct TerminalKeyCase {
    const char* term;
    const char* name;
    std::string bytes;
    uint16_t bios;
};

// clang-format off
inline const TerminalKeyCase TERMINAL_KEY_TABLE[] = {
    // rxvt: F1-F12 as ESC [ 11~ .. 24~; shifted F3-F10 are its F13-F20,
    // shifted F11/F12 end in '$', Ctrl ones in '^'; Shift arrows ESC [ a,
    // Ctrl arrows ESC O a, Alt is Esc before the key's sequence.
    {"rxvt-unicode", "F1", "\x1b[11~", 0x3B00},       {"rxvt-unicode", "F2", "\x1b[12~", 0x3C00},
    {"rxvt-unicode", "F3", "\x1b[13~", 0x3D00},       {"rxvt-unicode", "F4", "\x1b[14~", 0x3E00},
    {"rxvt-unicode", "F5", "\x1b[15~", 0x3F00},       {"rxvt-unicode", "F10", "\x1b[21~", 0x4400},
    {"rxvt-unicode", "F11", "\x1b[23~", 0x8500},      {"rxvt-unicode", "F12", "\x1b[24~", 0x8600},
    {"rxvt-unicode", "Shift-F3 (F13)", "\x1b[25~", 0x5600},
    {"rxvt-unicode", "Shift-F4 (F14)", "\x1b[26~", 0x5700},
    {"rxvt-unicode", "Shift-F5 (F15)", "\x1b[28~", 0x5800},
    {"rxvt-unicode", "Shift-F10 (F20)", "\x1b[34~", 0x5D00},
    {"rxvt-unicode", "Shift-F11", "\x1b[23$", 0x8700}, {"rxvt-unicode", "Shift-F12", "\x1b[24$", 0x8800},
    {"rxvt-unicode", "Ctrl-F1", "\x1b[11^", 0x5E00},   {"rxvt-unicode", "Ctrl-F12", "\x1b[24^", 0x8A00},
    {"rxvt-unicode", "Alt-F1", "\x1b\x1b[11~", 0x6800},
    {"rxvt-unicode", "Up", "\x1b[A", 0x4800},         {"rxvt-unicode", "Up app", "\x1bOA", 0x4800},
    {"rxvt-unicode", "Shift-Up", "\x1b[a", 0x4800},   {"rxvt-unicode", "Shift-Left", "\x1b[d", 0x4B00},
    {"rxvt-unicode", "Ctrl-Up", "\x1bOa", 0x8D00},    {"rxvt-unicode", "Ctrl-Down", "\x1bOb", 0x9100},
    {"rxvt-unicode", "Ctrl-Right", "\x1bOc", 0x7400}, {"rxvt-unicode", "Ctrl-Left", "\x1bOd", 0x7300},
    {"rxvt-unicode", "Alt-Up", "\x1b\x1b[A", 0x9800}, {"rxvt-unicode", "Alt-Left", "\x1b\x1b[D", 0x9B00},
    {"rxvt-unicode", "Home", "\x1b[7~", 0x4700},      {"rxvt-unicode", "End", "\x1b[8~", 0x4F00},
    {"rxvt-unicode", "Shift-Home", "\x1b[7$", 0x4700}, {"rxvt-unicode", "Ctrl-Home", "\x1b[7^", 0x7700},
    {"rxvt-unicode", "Ctrl-End", "\x1b[8^", 0x7500},  {"rxvt-unicode", "Ins", "\x1b[2~", 0x5200},
    {"rxvt-unicode", "Del", "\x1b[3~", 0x5300},       {"rxvt-unicode", "Ctrl-Del", "\x1b[3^", 0x9300},
    {"rxvt-unicode", "PgUp", "\x1b[5~", 0x4900},      {"rxvt-unicode", "Ctrl-PgDn", "\x1b[6^", 0x7600},
    {"rxvt-unicode", "Alt-PgUp", "\x1b\x1b[5~", 0x9900},
    {"rxvt-unicode", "keypad 5", "\x1b[E", 0x4C00},   {"rxvt-unicode", "keypad 5 app", "\x1bOu", 0x4C00},
    {"rxvt-unicode", "keypad Home app", "\x1bOw", 0x4700},
    {"rxvt-unicode", "keypad PgDn app", "\x1bOs", 0x5100},
    {"rxvt-unicode", "keypad Enter", "\x1bOM", 0x1C0D},
    {"rxvt-unicode", "Shift-Tab", "\x1b[Z", 0x0F00},  {"rxvt-unicode", "Alt-x", "\x1bx", 0x2D00},
    // The linux console: F1-F5 as ESC [ [ A .. E, Shift-F3-F8 are its F13-F20,
    // keypad 5 ESC [ G.
    {"linux", "F1", "\x1b[[A", 0x3B00},     {"linux", "F5", "\x1b[[E", 0x3F00},
    {"linux", "F6", "\x1b[17~", 0x4000},    {"linux", "F12", "\x1b[24~", 0x8600},
    {"linux", "Shift-F3 (F13)", "\x1b[25~", 0x5600}, {"linux", "Shift-F8 (F18)", "\x1b[32~", 0x5B00},
    {"linux", "Shift-F10 (F20)", "\x1b[34~", 0x5D00},
    {"linux", "Up", "\x1b[A", 0x4800},      {"linux", "Home", "\x1b[1~", 0x4700},
    {"linux", "End", "\x1b[4~", 0x4F00},    {"linux", "Ins", "\x1b[2~", 0x5200},
    {"linux", "Del", "\x1b[3~", 0x5300},    {"linux", "PgDn", "\x1b[6~", 0x5100},
    {"linux", "keypad 5", "\x1b[G", 0x4C00}, {"linux", "Shift-Tab", "\x1b[Z", 0x0F00},
    {"linux", "Alt-a", "\x1b" "a", 0x1E00},
    // screen: xterm's keys in application cursor mode, Home and End as VT220's.
    {"screen", "Up", "\x1bOA", 0x4800},     {"screen", "Left", "\x1bOD", 0x4B00},
    {"screen", "Home", "\x1b[1~", 0x4700},  {"screen", "End", "\x1b[4~", 0x4F00},
    {"screen", "F1", "\x1bOP", 0x3B00},     {"screen", "F12", "\x1b[24~", 0x8600},
    {"screen", "Ctrl-Up", "\x1b[1;5A", 0x8D00}, {"screen", "Shift-F2", "\x1b[1;2Q", 0x5500},
    // tmux: xterm's keys with modifiers; its F13 and up are the shifted,
    // Ctrl and Alt function keys.
    {"tmux-256color", "Up", "\x1bOA", 0x4800},        {"tmux-256color", "Home", "\x1b[1~", 0x4700},
    {"tmux-256color", "Shift-F1 (F13)", "\x1b[1;2P", 0x5400},
    {"tmux-256color", "Ctrl-F5 (F29)", "\x1b[15;5~", 0x6200},
    {"tmux-256color", "Alt-F12 (F60)", "\x1b[24;3~", 0x8C00},
    {"tmux-256color", "Ctrl-Shift-F1 (F37)", "\x1b[1;6P", 0x5E00},
    {"tmux-256color", "Alt-Left", "\x1b[1;3D", 0x9B00}, {"tmux-256color", "Ctrl-End", "\x1b[1;5F", 0x7500},
    {"tmux-256color", "Shift-Tab", "\x1b[Z", 0x0F00},
    // xterm: the keypad's keys in both modes, the begin key (keypad 5).
    {"xterm-256color", "keypad 5", "\x1b[E", 0x4C00}, {"xterm-256color", "keypad 5 app", "\x1bOE", 0x4C00},
    {"xterm-256color", "Ctrl-keypad 5", "\x1b[1;5E", 0x8F00},
    {"xterm-256color", "keypad Enter", "\x1bOM", 0x1C0D},
    {"xterm-256color", "Shift-F1 (F13)", "\x1b[1;2P", 0x5400},
    {"xterm-256color", "Alt-F4 (F52)", "\x1b[1;3S", 0x6B00},
    {"xterm-256color", "Home app", "\x1bOH", 0x4700}, {"xterm-256color", "End app", "\x1bOF", 0x4F00},
    {"xterm-256color", "Ctrl-Home", "\x1b[1;5H", 0x7700},
    {"xterm-256color", "Ctrl-Enter mok", "\x1b[27;5;13~", 0x1C0A},
};
// clang-format on

// The terminal types whose keys the tables cover.
inline const char* const TERMINAL_TYPES[] = {"rxvt-unicode", "screen", "tmux-256color", "linux",
                                             "xterm-256color"};

}  // namespace vyx::testing
