// Placeholder until the program segment prefix and standard input land.
#include "pc/devices.h"
#include "pc/services.h"

namespace vyx::pc {
void install_dos_streams() {}
void stdin_from_console() {}
void stdin_redirect(std::function<int()>) {}
void stdin_redirect(std::string) {}
int stdin_getc() { return -1; }
bool stdin_eof() { return true; }
}  // namespace vyx::pc
