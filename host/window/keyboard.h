// The window's keyboard as a PC keyboard: SDL scancodes (the position of a
// key, as a US keyboard labels it) and the modifiers held become the BIOS
// keystroke words a PC's keyboard BIOS stores. A pure object: key events in,
// keystrokes out; it keeps only what a PC keeps between keys (the digits
// typed on the keypad while Alt is held).
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace vyx::host {

struct PcKeystroke {
    enum class Kind : uint8_t {
        NONE,   // the key gives no keystroke (a modifier, or a chord the PC ignores)
        KEY,    // `bios`: scan code high byte, character low byte
        BREAK,  // Ctrl-C or Ctrl-Break: the program is to end
    };
    Kind kind = Kind::NONE;
    uint16_t bios = 0;

    static PcKeystroke none() { return {}; }
    static PcKeystroke key(uint16_t word) { return {Kind::KEY, word}; }
    static PcKeystroke brk() { return {Kind::BREAK, 0}; }
    bool operator==(const PcKeystroke&) const = default;
};

class PcKeyboard {
  public:
    // A key goes down (or repeats) with the modifiers and lock states
    // `mods` (SDL_Keymod bits: Shift, Ctrl, Alt, NumLock, CapsLock).
    PcKeystroke key_down(SDL_Scancode key, unsigned mods);
    // A key comes up. Letting go of Alt after digits typed on the keypad
    // gives the character of that number (modulo 256), as the PC's BIOS does.
    PcKeystroke key_up(SDL_Scancode key, unsigned mods);

  private:
    int alt_number_ = -1;  // the number being typed with Alt held, -1: none
};

}  // namespace vyx::host
