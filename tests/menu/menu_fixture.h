// Shared by the menu session tests: keystrokes as the BIOS gives them,
// scripted input steps for case tables, and the highlight bar as a mask (the
// screen reader is tests/support/screen.h's).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/memory.h"
#include "tests/support/screen.h"
#include "tests/support/session.h"

namespace vyx::testing::menus {

// ---------------------------------------------------------------- keystrokes (BIOS words)

constexpr uint16_t K_TAB = 0x0F09, K_SHIFT_TAB = 0x0F00, K_ENTER = 0x1C0D, K_ESC = 0x011B,
                   K_HOME = 0x4700, K_UP = 0x4800, K_PGUP = 0x4900, K_LEFT = 0x4B00,
                   K_RIGHT = 0x4D00, K_END = 0x4F00, K_DOWN = 0x5000, K_PGDN = 0x5100,
                   K_F1 = 0x3B00, K_ALT_A = 0x1E00;

// ---------------------------------------------------------------- input steps

// One scripted input, delivered at the next idle point (a click takes two).
using Step = std::function<void(host::Headless&)>;

inline Step key(uint16_t bios_word) {
    return [bios_word](host::Headless& h) { h.key(bios_word); };
}
// A character typed as a PC keyboard gives it.
inline Step ch(char c) { return key(host::keystroke_of(static_cast<uint8_t>(c))); }
inline Step click(int row, int col, int button = 0) {
    return [=](host::Headless& h) { h.click(row, col, button); };
}
inline Step right_click(int row = 12, int col = 40) { return click(row, col, 1); }
// Left and right held together, then both let go.
inline Step both_buttons() {
    return [](host::Headless& h) {
        h.push_step(host::Headless::AT_IDLE, "both down", [] {
            pc::mouse_button(0, true);
            pc::mouse_button(1, true);
        });
        h.push_step(host::Headless::AT_IDLE, "both up", [] {
            pc::mouse_button(0, false);
            pc::mouse_button(1, false);
        });
    };
}

inline void feed(host::Headless& h, const std::vector<Step>& steps) {
    for (const Step& s : steps) s(h);
}

// A menu session: a fresh PC with the mouse driver found by the library.
class MenuSession : public Session {
  public:
    explicit MenuSession(bool mouse = true) : Session(machine(pc::Adapter::VGA, 3, mouse)) {
        if (mouse) mouse_init();
    }
};

// ---------------------------------------------------------------- the screen

// Columns `from` to `to` of a row as '#' where the attribute is `a` and '.'
// elsewhere: the highlight bar, readable in a failure message.
inline std::string attr_mask(int row, int from, int to, int a) {
    std::string s;
    for (int c = from; c <= to; ++c) s += attr_at(row, c) == a ? '#' : '.';
    return s;
}

// The mask expected of one run of `length` cells starting at column `start`.
inline std::string run_mask(int from, int to, int start, int length) {
    std::string s;
    for (int c = from; c <= to; ++c) s += (c >= start && c < start + length) ? '#' : '.';
    return s;
}

// Takes the mouse pointer off the screen so that the cells read back are the
// menu's own (the driver's software cursor marks the cell under it).
inline void hide_pointer() {
    if (mouse_present) mouse_hide();
}

// The pointer's cell (1-based) in an 80-column text mode, from the driver's
// own position (8 units per row and per column).
inline void pointer_cell(int& row, int& col) {
    int x = 0, y = 0, buttons = 0;
    pc::mouse_position(x, y, buttons);
    row = y / 8 + 1;
    col = x / 8 + 1;
}

}  // namespace vyx::testing::menus
