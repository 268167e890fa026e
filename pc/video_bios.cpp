// Placeholder until the video BIOS lands: maps colour video memory only.
#include "pc/machine.h"
#include "pc/services.h"

namespace vyx::pc {
void install_video_bios() { map_video(0xB8000, 0x8000); }
}  // namespace vyx::pc
