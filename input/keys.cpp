// The key reader: one stream of key codes from redirected standard input,
// the BIOS keyboard and the mouse buttons, in that order of precedence.
#include "input/keys.h"

#include <cstdint>

#include "input/mouse.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "video/delay.h"

namespace vyx {

namespace {

// The one register block of the keyboard calls.
pc::Regs kbd;

constexpr uint8_t KEYBOARD_BIOS = 0x16;
constexpr uint8_t READ_KEY = 0x00;
constexpr uint8_t KEY_READY = 0x01;
constexpr uint8_t ENHANCED_KEY_READY = 0x11;
constexpr uint8_t CONSOLE_FILE = 1;   // job file table entry of the console device
constexpr int BIOS_ENTER = 13;
constexpr int BUTTON_LEFT = 0, BUTTON_RIGHT = 1;
constexpr int PAUSES_PER_UNIT = 9;  // tick_delay(1) pauses per unit of waitkey's limit

void call_keyboard(uint8_t function) {
    kbd = {};
    kbd.set_ah(function);
    pc::int86(KEYBOARD_BIOS, kbd);
}

// The pseudo key of a button state, or 0 when it names none: left, right,
// or both, and nothing else (no button, or the middle one among them).
int button_key(int buttons) {
    switch (buttons) {
        case 1: return MOUSE_LEFT;
        case 2: return MOUSE_RIGHT;
        case 3: return MOUSE_BOTH;
    }
    return 0;
}

int mouse_button_key() {
    int row, col, buttons;
    mouse_status(&row, &col, &buttons);
    return button_key(buttons);
}

// A key from redirected input: a byte, or 0 and the scan code of an
// extended key. A 0 that is the last byte of the input is the end of the
// input, not a key with scan code FFh.
int stdin_key() {
    int c = crt::getchar();
    if (c != 0) return c == crt::END_OF_FILE ? KEY_NONE : c;
    int scan = crt::getchar();
    if (scan == crt::END_OF_FILE) return KEY_NONE;
    return key_code(static_cast<unsigned>(scan) << 8);
}

int keyboard_key() {
    call_keyboard(READ_KEY);
    int code = kbd.al() != 0 ? kbd.al() : key_code(kbd.ax);
    return code == BIOS_ENTER ? KEY_ENTER : code;
}

}  // namespace

int stdin_redirected() {
    pc::FarPtr handle0{crt::psp_segment(), pc::psp::JOB_FILE_TABLE};
    return pc::peekb(handle0) != CONSOLE_FILE ? 1 : 0;
}

int keyhit() {
    if (stdin_redirected() && !crt::stdin_at_eof()) return SOURCE_STDIN;
    call_keyboard(KEY_READY);
    if (!kbd.zero_flag()) return SOURCE_KEYBOARD;
    if (mouse_present) {
        // Each call resets that button's press count, so a press is reported
        // once; a right press leaves the left count for the next look.
        if (mouse_pressed(BUTTON_RIGHT) || mouse_pressed(BUTTON_LEFT)) return SOURCE_MOUSE;
    }
    return SOURCE_NONE;
}

int getkey() {
    pc::LibraryWait wait;
    for (;;) {
        switch (keyhit()) {
            case SOURCE_STDIN: return stdin_key();
            case SOURCE_KEYBOARD: return keyboard_key();
            case SOURCE_MOUSE:
                if (int key = mouse_button_key()) return key;
                break;  // the buttons are up again: keep waiting
            default: break;
        }
    }
}

int flushkeys() {
    // Keys typed ahead and presses not yet read are dropped. Redirected
    // input is not type-ahead: every byte of it is meant to be read, and
    // draining it here would lose the rest of the file at the first timed
    // wait, so it is left for the reads that follow.
    pc::LibraryWait wait;
    int source;
    while ((source = keyhit()) != SOURCE_NONE && source != SOURCE_STDIN) getkey();
    return 0;
}

int waitkey(int n) {
    pc::LibraryWait wait;
    int result = KEY_NONE;
    // The wait is timed by the tick count. Reading it before the first look
    // at the input tells the PC that this wait has a time limit, so an idle
    // point in that look lasts until the next tick, not until input comes.
    pc::peekd(pc::bda::at(pc::bda::TICKS));
    flushkeys();
    // Computed in full: |n| above 3640 waits as long as asked rather than
    // wrapping in 16 bits.
    long pauses = static_cast<long>(n) * PAUSES_PER_UNIT;
    if (pauses < 0) pauses = -pauses;
    while (pauses != 0) {
        int source = keyhit();
        if (source == SOURCE_MOUSE) {
            if (int key = mouse_button_key()) return key;
        }
        if (source != SOURCE_NONE) {
            result = getkey();
            flushkeys();
            return result;
        }
        tick_delay(1);
        --pauses;
    }
    return result;
}

int kbd_enhanced() {
    call_keyboard(ENHANCED_KEY_READY);
    return kbd.ah() == ENHANCED_KEY_READY ? 0 : 1;
}

}  // namespace vyx
