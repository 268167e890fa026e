// A PC keyboard behind any host: a key by its position (as a US keyboard
// labels it) and the modifiers held become the BIOS keystroke words a PC's
// keyboard BIOS stores. A pure object: key events in, keystrokes out; it
// keeps only what a PC keeps between keys (the digits typed on the keypad
// while Alt is held).
//
// Positions are the USB HID keyboard usages (page 07h), which is also how
// SDL numbers its scancodes and what a web page's KeyboardEvent.code names:
// each host passes its own key's number without a table of its own.
// Modifier bits take SDL's values, so the window host passes its own.
#pragma once

#include <cstdint>

namespace vyx::host {

struct PcKeystroke {
    enum class Kind : uint8_t {
        NONE,   // the key gives no keystroke (a modifier, or a chord the PC ignores)
        KEY,    // `bios`: scan code high byte, character low byte
        BREAK,  // Ctrl-C or Ctrl-Break: the program is to end
    };
    Kind kind = Kind::NONE;
    uint16_t bios = 0;

    static PcKeystroke none() { return {}; }
    static PcKeystroke key(uint16_t word) { return {Kind::KEY, word}; }
    static PcKeystroke brk() { return {Kind::BREAK, 0}; }
    bool operator==(const PcKeystroke&) const = default;
};

// The modifiers and lock states held with a key.
namespace key_mod {
inline constexpr unsigned LSHIFT = 0x0001, RSHIFT = 0x0002, LCTRL = 0x0040, RCTRL = 0x0080,
                          LALT = 0x0100, RALT = 0x0200, NUM = 0x1000, CAPS = 0x2000;
inline constexpr unsigned SHIFT = LSHIFT | RSHIFT, CTRL = LCTRL | RCTRL, ALT = LALT | RALT;
}  // namespace key_mod

// Key positions by their USB HID usage.
namespace key_pos {
// clang-format off
inline constexpr uint16_t
    A = 0x04, Z = 0x1D,                 // the letters in order
    DIGIT_1 = 0x1E, DIGIT_2 = 0x1F, DIGIT_3 = 0x20, DIGIT_4 = 0x21, DIGIT_5 = 0x22,
    DIGIT_6 = 0x23, DIGIT_7 = 0x24, DIGIT_8 = 0x25, DIGIT_9 = 0x26, DIGIT_0 = 0x27,
    RETURN = 0x28, ESCAPE = 0x29, BACKSPACE = 0x2A, TAB = 0x2B, SPACE = 0x2C,
    MINUS = 0x2D, EQUALS = 0x2E, LEFTBRACKET = 0x2F, RIGHTBRACKET = 0x30, BACKSLASH = 0x31,
    SEMICOLON = 0x33, APOSTROPHE = 0x34, GRAVE = 0x35, COMMA = 0x36, PERIOD = 0x37, SLASH = 0x38,
    CAPSLOCK = 0x39,
    F1 = 0x3A, F12 = 0x45,              // F1 to F12 in order between
    PRINTSCREEN = 0x46, SCROLLLOCK = 0x47, PAUSE = 0x48,
    INSERT = 0x49, HOME = 0x4A, PAGEUP = 0x4B, DELETE = 0x4C, END = 0x4D, PAGEDOWN = 0x4E,
    RIGHT = 0x4F, LEFT = 0x50, DOWN = 0x51, UP = 0x52,
    NUMLOCK = 0x53, KP_DIVIDE = 0x54, KP_MULTIPLY = 0x55, KP_MINUS = 0x56, KP_PLUS = 0x57,
    KP_ENTER = 0x58, KP_1 = 0x59, KP_2 = 0x5A, KP_3 = 0x5B, KP_4 = 0x5C, KP_5 = 0x5D,
    KP_6 = 0x5E, KP_7 = 0x5F, KP_8 = 0x60, KP_9 = 0x61, KP_0 = 0x62, KP_PERIOD = 0x63,
    NONUSBACKSLASH = 0x64,
    LCTRL = 0xE0, LSHIFT = 0xE1, LALT = 0xE2, LGUI = 0xE3, RCTRL = 0xE4, RSHIFT = 0xE5,
    RALT = 0xE6, RGUI = 0xE7;
// clang-format on
}  // namespace key_pos

class PcKeyboard {
  public:
    // A key goes down (or repeats) with the modifiers and lock states
    // `mods` (key_mod bits).
    PcKeystroke key_down(unsigned key, unsigned mods);
    // A key comes up. Letting go of Alt after digits typed on the keypad
    // gives the character of that number (modulo 256), as the PC's BIOS does.
    PcKeystroke key_up(unsigned key, unsigned mods);

  private:
    int alt_number_ = -1;  // the number being typed with Alt held, -1: none
};

}  // namespace vyx::host
