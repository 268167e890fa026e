// Box frames in five styles, drawn in the library-wide frame settings.
#pragma once

namespace vyx {

extern int box_fg;     // frame foreground, starts 7
extern int box_bg;     // frame background, starts 0
extern int box_style;  // frame style 0-4, starts 0

int qbox(int top, int left, int bottom, int right);
void set_frame_colors(int fg, int bg);
void set_frame_style(int style);

}  // namespace vyx
