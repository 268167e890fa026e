/* The input layer: key codes, the key reader over redirected standard input,
 * the BIOS keyboard and the mouse buttons, and the mouse layer that speaks in
 * text rows and columns. */
#ifndef VYX_INPUT_H
#define VYX_INPUT_H

#include "base.h"

VYX_BEGIN

/* ================================================================ key codes */

/** Key codes are signed 16-bit values: characters 1-255, scan code * 256 for
 * keys without a character, and the (negative) mouse pseudo keys. key_code
 * gives the key code of a 16-bit value such as 0x4800. */
VYX_INLINE int key_code(unsigned v) { return (int16_t)(uint16_t)v; }

/** Named key codes. */
enum {
    KEY_NONE = -1,
    KEY_TAB = 9,
    KEY_ENTER = 10,
    KEY_ESC = 27,
    KEY_SHIFT_TAB = 0x0F00,
    KEY_F1 = 0x3B00,
    KEY_HOME = 0x4700,
    KEY_UP = 0x4800,
    KEY_PGUP = 0x4900,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_END = 0x4F00,
    KEY_DOWN = 0x5000,
    KEY_PGDN = 0x5100,
    MOUSE_BOTH = -0x0300,  /**< FD00h as a signed 16-bit value */
    MOUSE_LEFT = -0x0200,  /**< FE00h */
    MOUSE_RIGHT = -0x0100  /**< FF00h */
};

/** Key sources keyhit reports. */
enum { SOURCE_NONE = 0, SOURCE_STDIN = 1, SOURCE_KEYBOARD = 2, SOURCE_MOUSE = 3 };

int keyhit(void) VYX_LINK(keyhit);
int getkey(void) VYX_LINK(getkey);
int flushkeys(void) VYX_LINK(flushkeys);
int waitkey(int n) VYX_LINK(waitkey);
int stdin_redirected(void) VYX_LINK(stdin_redirected);
int kbd_enhanced(void) VYX_LINK(kbd_enhanced);

/* ================================================================ the mouse layer */

extern int mouse_present VYX_LINK(mouse_present);     /**< 1 once mouse_init found a driver */
extern int mouse_buttons VYX_LINK(mouse_buttons);     /**< buttons the driver reported */
extern int mouse_hidden VYX_LINK(mouse_hidden);       /**< 1 while this layer has the cursor hidden */
extern int mouse_col_scale VYX_LINK(mouse_col_scale); /**< driver x units per text column */

/** A saved copy of the driver's state (mouse_save_state). */
typedef struct MouseState MouseState;

int mouse_init(void) VYX_LINK(mouse_init);
void mouse_show(void) VYX_LINK(mouse_show);
void mouse_hide(void) VYX_LINK(mouse_hide);
int mouse_status(int* row, int* col, int* buttons) VYX_LINK(mouse_status);
void mouse_goto(int row, int col) VYX_LINK(mouse_goto);
int mouse_pressed(int button) VYX_LINK(mouse_pressed);
int mouse_released(int button) VYX_LINK(mouse_released);
void mouse_confine(int top, int left, int bottom, int right) VYX_LINK(mouse_confine);
void mouse_text_cursor(int type, int a, int b) VYX_LINK(mouse_text_cursor);
MouseState* mouse_save_state(void) VYX_LINK(mouse_save_state);
void mouse_restore_state(MouseState* state) VYX_LINK(mouse_restore_state);
void mouse_set_scale(void) VYX_LINK(mouse_set_scale);

VYX_END

#endif
