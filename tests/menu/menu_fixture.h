// Shared by the menu session tests: keystrokes as the BIOS gives them,
// scripted input steps for case tables, and reading the displayed page back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/memory.h"
#include "vyx/testing.h"

namespace vyx::testing::menus {

// ---------------------------------------------------------------- keystrokes (BIOS words)

constexpr uint16_t K_TAB = 0x0F09, K_SHIFT_TAB = 0x0F00, K_ENTER = 0x1C0D, K_ESC = 0x011B,
                   K_HOME = 0x4700, K_UP = 0x4800, K_PGUP = 0x4900, K_LEFT = 0x4B00,
                   K_RIGHT = 0x4D00, K_END = 0x4F00, K_DOWN = 0x5000, K_PGDN = 0x5100,
                   K_F1 = 0x3B00, K_ALT_A = 0x1E00;

// A character key with the scan code a PC keyboard gives it (letters; other
// characters get scan code 0, which the key reader never looks at).
inline uint16_t char_key(char c) {
    static constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr uint8_t first_scan[] = {0x10, 0x1E, 0x2C};
    const char lower = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            if (rows[r][i] == lower) return uint16_t((first_scan[r] + i) << 8 | uint8_t(c));
    return uint8_t(c);
}

// ---------------------------------------------------------------- input steps

// One scripted input, delivered at the next idle point (a click takes two).
using Step = std::function<void(host::Headless&)>;

inline Step key(uint16_t bios_word) {
    return [bios_word](host::Headless& h) { h.key(bios_word); };
}
inline Step ch(char c) { return key(char_key(c)); }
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

inline int screen_columns() { return pc::peekw(pc::bda::at(pc::bda::COLUMNS)); }
inline int screen_rows() { return pc::peekb(pc::bda::at(pc::bda::ROWS_MINUS_1)) + 1; }

// The cell at a 1-based row and column of the displayed page.
inline uint16_t cell_at(int row, int col) {
    const uint16_t seg = pc::peekb(pc::bda::at(pc::bda::VIDEO_MODE)) == 7 ? 0xB000 : 0xB800;
    const uint16_t base = pc::peekw(pc::bda::at(pc::bda::PAGE_OFFSET));
    return pc::peekw({seg, uint16_t(base + ((row - 1) * screen_columns() + (col - 1)) * 2)});
}
inline int char_at(int row, int col) { return cell_at(row, col) & 0xFF; }
inline int attr_at(int row, int col) { return cell_at(row, col) >> 8; }
constexpr int attr(int fg, int bg) { return (bg << 4 | fg) & 0xFF; }

// `count` characters from (row, col).
inline std::string text_at(int row, int col, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += char(char_at(row, col + i));
    return s;
}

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

// Every cell of the displayed page, row after row.
inline std::vector<uint16_t> all_cells() {
    std::vector<uint16_t> cells;
    for (int r = 1; r <= screen_rows(); ++r)
        for (int c = 1; c <= screen_columns(); ++c) cells.push_back(cell_at(r, c));
    return cells;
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
