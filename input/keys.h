// Key codes and the key reader over redirected standard input, the BIOS
// keyboard and the mouse buttons.
#pragma once
#include <cstdint>

namespace vyx {

// Key codes are signed 16-bit values: characters 1-255, scan code * 256 for
// keys without a character, and the (negative) mouse pseudo keys.
constexpr int key_code(unsigned v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

constexpr int KEY_NONE = -1;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 10;
constexpr int KEY_ESC = 27;
constexpr int KEY_SHIFT_TAB = key_code(0x0F00);
constexpr int KEY_F1 = key_code(0x3B00);
constexpr int KEY_HOME = key_code(0x4700);
constexpr int KEY_UP = key_code(0x4800);
constexpr int KEY_PGUP = key_code(0x4900);
constexpr int KEY_LEFT = key_code(0x4B00);
constexpr int KEY_RIGHT = key_code(0x4D00);
constexpr int KEY_END = key_code(0x4F00);
constexpr int KEY_DOWN = key_code(0x5000);
constexpr int KEY_PGDN = key_code(0x5100);
constexpr int MOUSE_BOTH = key_code(0xFD00);
constexpr int MOUSE_LEFT = key_code(0xFE00);
constexpr int MOUSE_RIGHT = key_code(0xFF00);

// Key sources keyhit reports.
constexpr int SOURCE_NONE = 0, SOURCE_STDIN = 1, SOURCE_KEYBOARD = 2, SOURCE_MOUSE = 3;

int keyhit();
int getkey();
int flushkeys();
int waitkey(int n);
int stdin_redirected();
int kbd_enhanced();

}  // namespace vyx
