// Placeholder until the console device and command interpreter land.
#include <string>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/services.h"

namespace vyx::pc {
namespace {
std::string out_log, since_clear;
}
void install_dos() { out_log.clear(); }
void console_write(uint8_t) {}
int run_command(const char*) { return -1; }
void stdout_to_console() {}
void stdout_redirect(std::function<void(const char*, size_t)>) {}
bool stdout_is_console() { return true; }
void stdout_write(const char* data, size_t n) { out_log.append(data, n); }
const std::string& stdout_log() { return out_log; }
const std::string& console_since_clear() { return since_clear; }
}  // namespace vyx::pc
namespace vyx::pc {
void console_screen_cleared() {}
}  // namespace vyx::pc
