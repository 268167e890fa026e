// The mouse layer's library-wide state.
#include "input/mouse.h"

namespace vyx {

int mouse_present = 0;
int mouse_buttons = 0;
int mouse_hidden = 1;  // the driver's cursor is hidden after a reset
int mouse_col_scale = 0;

}  // namespace vyx
