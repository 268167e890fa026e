/** @file
 * The input layer: key codes, the key reader over redirected standard input,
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
    VYX_CONST(KEY_NONE) = -1,
    VYX_CONST(KEY_TAB) = 9,
    VYX_CONST(KEY_ENTER) = 10,
    VYX_CONST(KEY_ESC) = 27,
    VYX_CONST(KEY_SHIFT_TAB) = 0x0F00,
    VYX_CONST(KEY_F1) = 0x3B00,
    VYX_CONST(KEY_HOME) = 0x4700,
    VYX_CONST(KEY_UP) = 0x4800,
    VYX_CONST(KEY_PGUP) = 0x4900,
    VYX_CONST(KEY_LEFT) = 0x4B00,
    VYX_CONST(KEY_RIGHT) = 0x4D00,
    VYX_CONST(KEY_END) = 0x4F00,
    VYX_CONST(KEY_DOWN) = 0x5000,
    VYX_CONST(KEY_PGDN) = 0x5100,
    VYX_CONST(MOUSE_BOTH) = -0x0300,  /**< FD00h as a signed 16-bit value */
    VYX_CONST(MOUSE_LEFT) = -0x0200,  /**< FE00h */
    VYX_CONST(MOUSE_RIGHT) = -0x0100  /**< FF00h */
};

/** Key sources keyhit reports. */
enum { VYX_CONST(SOURCE_NONE) = 0, VYX_CONST(SOURCE_STDIN) = 1, VYX_CONST(SOURCE_KEYBOARD) = 2, VYX_CONST(SOURCE_MOUSE) = 3 };

/** Where a key is waiting, without waiting: SOURCE_STDIN (redirected standard input),
 * SOURCE_KEYBOARD, SOURCE_MOUSE (a button pressed), or SOURCE_NONE. */
int VYX_NAME(keyhit)(void) VYX_LINK(keyhit);
/** The next key code, waiting until there is one: a character, scan code * 256, or a mouse pseudo
 * key (MOUSE_LEFT, MOUSE_RIGHT, MOUSE_BOTH). */
int VYX_NAME(getkey)(void) VYX_LINK(getkey);
/** Reads and drops input for as long as keyhit reports some; 0. */
int VYX_NAME(flushkeys)(void) VYX_LINK(flushkeys);
/** The first key code within about `n` seconds (|n| at most 3640), or KEY_NONE. */
int VYX_NAME(waitkey)(int n) VYX_LINK(waitkey);
/** 1 when standard input is not the console, else 0. */
int VYX_NAME(stdin_redirected)(void) VYX_LINK(stdin_redirected);
/** 1 when the keyboard BIOS answers the enhanced-keyboard service, else 0. */
int VYX_NAME(kbd_enhanced)(void) VYX_LINK(kbd_enhanced);

/* ================================================================ the mouse layer */

extern int VYX_NAME(mouse_present) VYX_LINK(mouse_present);     /**< 1 once mouse_init found a driver */
extern int VYX_NAME(mouse_buttons) VYX_LINK(mouse_buttons);     /**< buttons the driver reported */
extern int VYX_NAME(mouse_hidden) VYX_LINK(mouse_hidden);       /**< 1 while this layer has the cursor hidden */
extern int VYX_NAME(mouse_col_scale) VYX_LINK(mouse_col_scale); /**< driver x units per text column */

/** A saved copy of the driver's state (mouse_save_state). */
typedef struct VYX_NAME(MouseState) VYX_NAME(MouseState);

/** Resets the mouse driver. 1 with mouse_present set when a driver answers, else 0. Every other
 * mouse call needs mouse_present. */
int VYX_NAME(mouse_init)(void) VYX_LINK(mouse_init);
/** Shows the driver's cursor if this layer had hidden it. */
void VYX_NAME(mouse_show)(void) VYX_LINK(mouse_show);
/** Hides the driver's cursor if this layer had shown it. */
void VYX_NAME(mouse_hide)(void) VYX_LINK(mouse_hide);
/** The pointer's screen row and column (1-based) and the button state (bit 0 left, bit 1 right);
 * returns the button state. */
int VYX_NAME(mouse_status)(int* row, int* col, int* buttons) VYX_LINK(mouse_status);
/** Moves the pointer to the cell at (`row`, `col`). */
void VYX_NAME(mouse_goto)(int row, int col) VYX_LINK(mouse_goto);
/** Presses of `button` (0 left, 1 right) since the last call for it. */
int VYX_NAME(mouse_pressed)(int button) VYX_LINK(mouse_pressed);
/** Releases of `button` since the last call for it. */
int VYX_NAME(mouse_released)(int button) VYX_LINK(mouse_released);
/** Keeps the pointer inside the rectangle of cells, edges included. */
void VYX_NAME(mouse_confine)(int top, int left, int bottom, int right) VYX_LINK(mouse_confine);
/** Chooses the driver's text cursor: `type` 0 software (`a` screen mask, `b` cursor mask), 1
 * hardware (`a`, `b` first and last scan line). */
void VYX_NAME(mouse_text_cursor)(int type, int a, int b) VYX_LINK(mouse_text_cursor);
/** A new buffer holding the driver's whole state, or null when there is no memory for it. */
VYX_NAME(MouseState)* VYX_NAME(mouse_save_state)(void) VYX_LINK(mouse_save_state);
/** Gives the driver the state saved in `state` and frees the buffer. */
void VYX_NAME(mouse_restore_state)(VYX_NAME(MouseState)* state) VYX_LINK(mouse_restore_state);
/** Sets mouse_col_scale from the current video mode. */
void VYX_NAME(mouse_set_scale)(void) VYX_LINK(mouse_set_scale);

VYX_END

#endif
