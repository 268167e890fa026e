// The mouse layer: the driver in text rows and columns.
#pragma once

namespace vyx {

extern int mouse_present;    // 1 once mouse_init found a driver
extern int mouse_buttons;    // buttons the driver reported
extern int mouse_hidden;     // 1 while this layer has the cursor hidden
extern int mouse_col_scale;  // driver x units per text column

// A saved copy of the driver's state (mouse_save_state).
struct MouseState;

int mouse_init();
void mouse_show();
void mouse_hide();
int mouse_status(int* row, int* col, int* buttons);
void mouse_goto(int row, int col);
int mouse_pressed(int button);
int mouse_released(int button);
void mouse_confine(int top, int left, int bottom, int right);
void mouse_text_cursor(int type, int a, int b);
MouseState* mouse_save_state();
void mouse_restore_state(MouseState* state);
void mouse_set_scale();

}  // namespace vyx
