// Placeholder until the keyboard BIOS lands.
#include "pc/devices.h"
#include "pc/services.h"

namespace vyx::pc {
void install_keyboard_bios() {}
bool key_press(uint16_t) { return false; }
size_t keys_waiting() { return 0; }
}  // namespace vyx::pc
