// Placeholder until the mouse driver lands.
#include "pc/devices.h"
#include "pc/services.h"

namespace vyx::pc {
void install_mouse_driver() {}
bool mouse_installed() { return false; }
void mouse_move_cell(int, int) {}
void mouse_move(int, int) {}
void mouse_button(int, bool) {}
void mouse_position(int& x, int& y, int& buttons) { x = y = buttons = 0; }
bool mouse_cursor_visible() { return false; }
}  // namespace vyx::pc
