// Placeholder until scripted input lands.
#include "host/headless.h"
#include "pc/devices.h"

namespace vyx::host {
void Headless::key(uint16_t w) { push_step(AT_IDLE, "key", [w] { pc::key_press(w); }); }
void Headless::key_at(uint64_t t, uint16_t w) { push_step(t, "key", [w] { pc::key_press(w); }); }
void Headless::keys(std::initializer_list<uint16_t> ws) { for (auto w : ws) key(w); }
void Headless::type(const std::string&) {}
void Headless::mouse_to(int, int) {}
void Headless::press(int) {}
void Headless::release(int) {}
void Headless::click(int, int, int) {}
}  // namespace vyx::host
