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

/** Where a key is waiting, without waiting: SOURCE_STDIN (redirected standard input),
 * SOURCE_KEYBOARD, SOURCE_MOUSE (a button pressed), or SOURCE_NONE. */
int keyhit(void) VYX_LINK(keyhit);
/** The next key code, waiting until there is one: a character, scan code * 256, or a mouse pseudo
 * key (MOUSE_LEFT, MOUSE_RIGHT, MOUSE_BOTH). */
int getkey(void) VYX_LINK(getkey);
/** Reads and drops input for as long as keyhit reports some; 0. */
int flushkeys(void) VYX_LINK(flushkeys);
/** The first key code within about `n` seconds (|n| at most 3640), or KEY_NONE. */
int waitkey(int n) VYX_LINK(waitkey);
/** 1 when standard input is not the console, else 0. */
int stdin_redirected(void) VYX_LINK(stdin_redirected);
/** 1 when the keyboard BIOS answers the enhanced-keyboard service, else 0. */
int kbd_enhanced(void) VYX_LINK(kbd_enhanced);

/* ================================================================ the mouse layer */

extern int mouse_present VYX_LINK(mouse_present);     /**< 1 once mouse_init found a driver */
extern int mouse_buttons VYX_LINK(mouse_buttons);     /**< buttons the driver reported */
extern int mouse_hidden VYX_LINK(mouse_hidden);       /**< 1 while this layer has the cursor hidden */
extern int mouse_col_scale VYX_LINK(mouse_col_scale); /**< driver x units per text column */

/** A saved copy of the driver's state (mouse_save_state). */
typedef struct MouseState MouseState;

/** Resets the mouse driver. 1 with mouse_present set when a driver answers, else 0. Every other
 * mouse call needs mouse_present. */
int mouse_init(void) VYX_LINK(mouse_init);
/** Shows the driver's cursor if this layer had hidden it. */
void mouse_show(void) VYX_LINK(mouse_show);
/** Hides the driver's cursor if this layer had shown it. */
void mouse_hide(void) VYX_LINK(mouse_hide);
/** The pointer's screen row and column (1-based) and the button state (bit 0 left, bit 1 right);
 * returns the button state. */
int mouse_status(int* row, int* col, int* buttons) VYX_LINK(mouse_status);
/** Moves the pointer to the cell at (`row`, `col`). */
void mouse_goto(int row, int col) VYX_LINK(mouse_goto);
/** Presses of `button` (0 left, 1 right) since the last call for it. */
int mouse_pressed(int button) VYX_LINK(mouse_pressed);
/** Releases of `button` since the last call for it. */
int mouse_released(int button) VYX_LINK(mouse_released);
/** Keeps the pointer inside the rectangle of cells, edges included. */
void mouse_confine(int top, int left, int bottom, int right) VYX_LINK(mouse_confine);
/** Chooses the driver's text cursor: `type` 0 software (`a` screen mask, `b` cursor mask), 1
 * hardware (`a`, `b` first and last scan line). */
void mouse_text_cursor(int type, int a, int b) VYX_LINK(mouse_text_cursor);
/** A new buffer holding the driver's whole state, or null when there is no memory for it. */
MouseState* mouse_save_state(void) VYX_LINK(mouse_save_state);
/** Gives the driver the state saved in `state` and frees the buffer. */
void mouse_restore_state(MouseState* state) VYX_LINK(mouse_restore_state);
/** Sets mouse_col_scale from the current video mode. */
void mouse_set_scale(void) VYX_LINK(mouse_set_scale);

VYX_END

#endif
