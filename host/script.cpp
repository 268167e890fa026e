// Scripted input for the headless host: keystrokes, typed text and mouse
// actions, each delivered as a step at an idle point or a virtual time.
#include <array>
#include <cstdint>
#include <string>

#include "host/headless.h"
#include "host/pc_keys.h"
#include "pc/devices.h"

namespace vyx::host {

namespace {

// ---------------------------------------------------------------- typing

// Control characters come from keys of their own (Enter, Tab, Esc,
// Backspace) or from Ctrl with a letter or punctuation key.
struct ControlKey {
    uint8_t ch;
    uint16_t word;
};
constexpr ControlKey CONTROL_KEYS[] = {
    {0x00, 0x0300},  // Ctrl-2
    {0x08, 0x0E08},  // Backspace
    {0x09, 0x0F09},  // Tab
    {0x0A, 0x1C0D},  // a line end is the Enter key
    {0x0D, 0x1C0D},  // Enter
    {0x1B, 0x011B},  // Esc
    {0x1C, 0x2B1C},  // Ctrl-backslash
    {0x1D, 0x1B1D},  // Ctrl-]
    {0x1E, 0x071E},  // Ctrl-6
    {0x1F, 0x0C1F},  // Ctrl-minus
    {0x7F, 0x0E7F},  // Ctrl-Backspace
};

// The BIOS keystroke word for every character 0-255.
constexpr std::array<uint16_t, 256> make_typing_table() {
    std::array<uint16_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = static_cast<uint16_t>(c);  // Alt + keypad digits
    for (const pc_keys::TypewriterKey& k : pc_keys::TYPEWRITER) {
        table[static_cast<uint8_t>(k.plain)] = static_cast<uint16_t>(k.scan << 8 | uint8_t(k.plain));
        table[static_cast<uint8_t>(k.shifted)] = static_cast<uint16_t>(k.scan << 8 | uint8_t(k.shifted));
    }
    for (unsigned c = 1; c <= 26; ++c)  // Ctrl-A .. Ctrl-Z
        table[c] = static_cast<uint16_t>(pc_keys::scan_of(static_cast<char>('a' + c - 1)) << 8 | c);
    for (const ControlKey& k : CONTROL_KEYS) table[k.ch] = k.word;
    return table;
}
constexpr std::array<uint16_t, 256> TYPING = make_typing_table();
static_assert(TYPING['a'] == 0x1E61 && TYPING['A'] == 0x1E41 && TYPING[' '] == 0x3920);
static_assert(TYPING['\n'] == 0x1C0D && TYPING[0x1B] == 0x011B && TYPING[0x03] == 0x2E03);
static_assert(TYPING[0xB0] == 0x00B0);

std::string hex_word(uint16_t w) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s = "0000h";
    for (int i = 0; i < 4; ++i) s[3 - i] = digits[(w >> (4 * i)) & 0xF];
    return s;
}

const char* button_name(int button) {
    switch (button) {
        case 0: return "left";
        case 1: return "right";
        case 2: return "middle";
    }
    return "?";
}

}  // namespace

uint16_t keystroke_of(uint8_t ch) { return TYPING[ch]; }

// ---------------------------------------------------------------- steps

void Headless::key(uint16_t w) {
    push_step(AT_IDLE, "key " + hex_word(w), [w] { pc::key_press(w); });
}

void Headless::key_at(uint64_t at_ns, uint16_t w) {
    push_step(at_ns, "key " + hex_word(w), [w] { pc::key_press(w); });
}

void Headless::keys(std::initializer_list<uint16_t> ws) {
    for (uint16_t w : ws) key(w);
}

void Headless::type(const std::string& text) {
    for (char c : text) key(TYPING[static_cast<uint8_t>(c)]);
}

void Headless::mouse_to(int row, int col) {
    push_step(AT_IDLE, "mouse to " + std::to_string(row) + "," + std::to_string(col),
              [row, col] { pc::mouse_move_cell(row - 1, col - 1); });
}

void Headless::press(int button) {
    push_step(AT_IDLE, std::string("press ") + button_name(button), [button] { pc::mouse_button(button, true); });
}

void Headless::release(int button) {
    push_step(AT_IDLE, std::string("release ") + button_name(button),
              [button] { pc::mouse_button(button, false); });
}

void Headless::click(int row, int col, int button) {
    push_step(AT_IDLE, "click " + std::string(button_name(button)) + " at " + std::to_string(row) + "," +
                           std::to_string(col),
              [row, col, button] {
                  pc::mouse_move_cell(row - 1, col - 1);
                  pc::mouse_button(button, true);
              });
    release(button);
}

}  // namespace vyx::host
