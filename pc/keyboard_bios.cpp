// The keyboard BIOS: interrupt 16h over the keyboard ring in the BIOS data
// area, and the keyboard's side of it (keystrokes arriving from the host).
//
// The ring is a run of words between the start and end offsets at 0040:0080
// and 0040:0082; the head word names the next keystroke to read and the tail
// word the next free slot, both as offsets in segment 0040h. One slot always
// stays free, so the usual 16 words hold 15 keystrokes.
#include <cstdint>

#include "pc/devices.h"
#include "pc/input_look.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/record_hooks.h"
#include "pc/regs.h"
#include "pc/services.h"

namespace vyx::pc {

namespace {

uint16_t ring_word(uint16_t offset) { return peekw(bda::at(offset)); }

// The slot after `offset`, wrapping at the end of the ring.
uint16_t ring_next(uint16_t offset) {
    uint16_t next = static_cast<uint16_t>(offset + 2);
    return next >= ring_word(bda::KBD_END) ? ring_word(bda::KBD_START) : next;
}

bool ring_empty() { return ring_word(bda::KBD_HEAD) == ring_word(bda::KBD_TAIL); }

uint16_t ring_peek() { return ring_word(ring_word(bda::KBD_HEAD)); }

uint16_t ring_remove() {
    uint16_t head = ring_word(bda::KBD_HEAD);
    uint16_t key = ring_word(head);
    pokew(bda::at(bda::KBD_HEAD), ring_next(head));
    return key;
}

bool ring_store(uint16_t key) {
    uint16_t tail = ring_word(bda::KBD_TAIL);
    uint16_t next = ring_next(tail);
    if (next == ring_word(bda::KBD_HEAD)) return false;  // full: the keystroke is lost
    pokew(bda::at(tail), key);
    pokew(bda::at(bda::KBD_TAIL), next);
    return true;
}

// ---------------------------------------------------------------- standard and enhanced keystrokes

// The ring holds keystrokes as the enhanced keyboard gives them. The
// standard functions (00h, 01h) show them as the older keyboard would:
// the grey cursor keys (character E0h) as the keypad's keys (character 0),
// the keypad's Enter and slash (scan code E0h) as the main keys, and no
// keystroke at all for keys the older keyboard lacks (F11, F12 and the
// extra Alt and Ctrl combinations, scan codes 85h and up).
constexpr uint8_t GREY_KEY = 0xE0;
constexpr uint8_t FIRST_ENHANCED_ONLY_SCAN = 0x85;
constexpr uint8_t ENTER_SCAN = 0x1C;
constexpr uint8_t SLASH_SCAN = 0x35;

bool standard_has(uint16_t key) {
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    return scan < FIRST_ENHANCED_ONLY_SCAN || scan == GREY_KEY;
}

uint16_t as_standard(uint16_t key) {
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    if (scan == GREY_KEY) return static_cast<uint16_t>(((ch == '/' ? SLASH_SCAN : ENTER_SCAN) << 8) | ch);
    if (ch == GREY_KEY && scan != 0) return static_cast<uint16_t>(scan << 8);
    return key;
}

// Drops, from the head of the ring, keystrokes the standard functions do
// not report.
void skip_enhanced_only() {
    while (!ring_empty() && !standard_has(ring_peek())) ring_remove();
}

// ---------------------------------------------------------------- services

// Waits for a keystroke: the program polls the keyboard until one arrives.
uint16_t wait_for_key(bool enhanced) {
    // A wait of the BIOS itself: nothing else runs until a key comes.
    LibraryWait wait;
    for (;;) {
        if (!enhanced) skip_enhanced_only();
        if (!ring_empty()) return ring_remove();
        poll(POLL_KEYBOARD, false);
    }
}

void read_key(Regs& r, bool enhanced) {
    uint16_t key = wait_for_key(enhanced);
    r.ax = enhanced ? key : as_standard(key);
}

void key_ready(Regs& r, bool enhanced) {
    if (!enhanced) skip_enhanced_only();
    bool waiting = !ring_empty();
    input_look(POLL_KEYBOARD, LOOK_KEYBOARD, waiting);
    if (waiting) {
        uint16_t key = ring_peek();
        r.ax = enhanced ? key : as_standard(key);
    } else {
        r.ax = 0;
    }
    r.set_flag(Regs::ZERO, !waiting);
}

void shift_flags(Regs& r) { r.set_al(peekb(bda::at(bda::KBD_FLAGS))); }

void store_key(Regs& r) { r.set_al(ring_store(r.cx) ? 0 : 1); }

void keyboard_service(Regs& r) {
    switch (r.ah()) {
        case 0x00: read_key(r, false); break;   // wait for and read a keystroke
        case 0x01: key_ready(r, false); break;  // keystroke ready test (ZF set: none)
        case 0x02: shift_flags(r); break;       // shift flags
        case 0x05: store_key(r); break;         // put a keystroke into the buffer
        case 0x10: read_key(r, true); break;    // enhanced: wait for and read a keystroke
        case 0x11: key_ready(r, true); break;   // enhanced: keystroke ready test
        default: break;                          // not a service of this BIOS: registers unchanged
    }
}

}  // namespace

void install_keyboard_bios() {
    reset_input_look();
    pokew(bda::at(bda::KBD_START), bda::KBD_BUFFER);
    pokew(bda::at(bda::KBD_END), bda::KBD_BUFFER_END);
    pokew(bda::at(bda::KBD_HEAD), bda::KBD_BUFFER);
    pokew(bda::at(bda::KBD_TAIL), bda::KBD_BUFFER);
    pokeb(bda::at(bda::KBD_FLAGS), 0);
    set_vector(0x16, install_handler(keyboard_service));
}

bool key_press(uint16_t bios_word) {
    // While a replay delivers the keyboard, the host's keystroke is not the
    // PC's: it is taken and dropped.
    if (!host_input_admitted()) return true;
    if (!ring_store(bios_word)) return false;
    note_input(InputKind::KEY, bios_word);
    return true;
}

size_t keys_waiting() {
    size_t n = 0;
    for (uint16_t at = ring_word(bda::KBD_HEAD), tail = ring_word(bda::KBD_TAIL); at != tail && n < 0x8000;
         at = ring_next(at))
        ++n;
    return n;
}

}  // namespace vyx::pc
