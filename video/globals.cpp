// The screen layer's library-wide state.
#include "video/box.h"
#include "video/qwrite.h"
#include "video/video.h"

namespace vyx {

VideoState video;
char print_buf[PRINT_BUF_SIZE];
int box_fg = 7;
int box_bg = 0;
int box_style = 0;
void (*video_exit_routine)() = nullptr;

}  // namespace vyx
