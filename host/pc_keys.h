// The BIOS words of the PC keyboard's keys that give no character: the
// function keys and the cursor and editing keys, alone and with Shift, Ctrl
// or Alt, as the enhanced keyboard's BIOS gives them. The grey cursor keys
// give the same words as the keypad's (character 00h, not E0h), which is what
// a program reading with either BIOS function sees. Each host that turns its
// own keys into PC keystrokes takes them from here.
#pragma once

#include <cstdint>

namespace vyx::host {

// A key's words alone and with Shift, Ctrl or Alt; 0 where the PC gives no
// keystroke for that chord.
struct KeyWords {
    uint16_t plain, shift, ctrl, alt;
};

namespace pc_keys {

// clang-format off
//                                 plain   shift   ctrl    alt
inline constexpr KeyWords FUNCTION[12] = {
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};
inline constexpr KeyWords UP    {0x4800, 0x4800, 0x8D00, 0x9800};
inline constexpr KeyWords DOWN  {0x5000, 0x5000, 0x9100, 0xA000};
inline constexpr KeyWords RIGHT {0x4D00, 0x4D00, 0x7400, 0x9D00};
inline constexpr KeyWords LEFT  {0x4B00, 0x4B00, 0x7300, 0x9B00};
inline constexpr KeyWords HOME  {0x4700, 0x4700, 0x7700, 0x9700};
inline constexpr KeyWords END   {0x4F00, 0x4F00, 0x7500, 0x9F00};
inline constexpr KeyWords INS   {0x5200, 0x5200, 0x9200, 0xA200};
inline constexpr KeyWords DEL   {0x5300, 0x5300, 0x9300, 0xA300};
inline constexpr KeyWords PGUP  {0x4900, 0x4900, 0x8400, 0x9900};
inline constexpr KeyWords PGDN  {0x5100, 0x5100, 0x7600, 0xA100};
// clang-format on

// The typewriter keys of the US keyboard that give a character: each key's
// scan code and its character alone and with Shift. Every host that turns
// characters into keystrokes (a terminal's bytes, a script's text) and the
// tests take them from here.
struct TypewriterKey {
    uint8_t scan;
    char plain, shifted;
};
// clang-format off
inline constexpr TypewriterKey TYPEWRITER[] = {
    {0x29, '`', '~'},  {0x02, '1', '!'},  {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'},  {0x07, '6', '^'},  {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('},
    {0x0B, '0', ')'},  {0x0C, '-', '_'},  {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'},
    {0x12, 'e', 'E'},  {0x13, 'r', 'R'},  {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'},
    {0x17, 'i', 'I'},  {0x18, 'o', 'O'},  {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'},  {0x1F, 's', 'S'},  {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},
    {0x23, 'h', 'H'},  {0x24, 'j', 'J'},  {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'},
    {0x28, '\'', '"'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'},  {0x35, '/', '?'},  {0x39, ' ', ' '},
};
// clang-format on
static_assert(sizeof TYPEWRITER / sizeof TYPEWRITER[0] == 48);

// The scan code of the typewriter key that gives `ch` alone or with Shift;
// 0 for a character no such key gives.
constexpr uint8_t scan_of(char ch) {
    for (const TypewriterKey& k : TYPEWRITER)
        if (k.plain == ch || k.shifted == ch) return k.scan;
    return 0;
}
// The character of that key with Shift (`ch` itself when it has none).
constexpr char shifted_of(char ch) {
    for (const TypewriterKey& k : TYPEWRITER)
        if (k.plain == ch) return k.shifted;
    return ch;
}

}  // namespace pc_keys
}  // namespace vyx::host
