// The window's keyboard map: every key of the terminal tests' key table,
// from the chord that types it on a US keyboard, and the keys only a real
// keyboard has (the keypad with and without NumLock, F11/F12 with every
// modifier, Alt and keypad digits).
#include "host/window/keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/host/window/x_keys.h"

namespace vyx::host {
namespace {

using Kind = PcKeystroke::Kind;

// Always four uppercase digits, leading zeros kept, so a failure message shows both halves of the
// word: 0x0231 reads "0231", scan code 02 and character 31. Sixteen bits never need more than four
// digits, so the buffer has room to spare.
std::string hex(uint16_t w) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", w);
    return buf;
}

// Two tables are joined by key name: one gives the expected word, the other the chord that is
// pressed to get it. A key added to the first needs a chord under the same name in the second.
TEST(WindowKeyboard, EveryKeyOfTheKeyTableFromItsChord) {
    for (const testing::KeyCase& k : testing::KEY_TABLE) {
        auto chord = testing::X_CHORDS.find(k.name);
        // ASSERT leaves the test at once, so the end iterator is never dereferenced below; the
        // keys after the missing one are then not tried.
        ASSERT_NE(chord, testing::X_CHORDS.end()) << "no chord for " << k.name;
        const testing::SdlChord c = testing::sdl_chord(chord->second);
        // Tells a chord that names no key apart from a wrong answer by the keyboard map.
        ASSERT_NE(c.key, SDL_SCANCODE_UNKNOWN) << chord->second;
        PcKeyboard keyboard;
        const PcKeystroke got = keyboard.key_down(c.key, c.mods);
        EXPECT_EQ(got.kind, Kind::KEY) << k.name;
        // Compared as text so that a mismatch prints 1E61 rather than 7777.
        EXPECT_EQ(hex(got.bios), hex(k.bios)) << k.name << " (" << chord->second << ")";
    }
}

// The modifiers, locks included, reach the keyboard only through mods: no press of Shift, Ctrl or
// Alt is sent ahead of the key.
struct Case {
    const char* name;
    SDL_Scancode key;
    unsigned mods;
    PcKeystroke expected;
};

// Rows that differ in one modifier belong together. Shift and NumLock cancel out on the keypad: 9
// gives 4939 with Shift alone but 4900 with both, the same scan code without its character. Caps
// Lock and Shift cancel out likewise on letters (1E41, then 1E61), while the digit row ignores
// Caps Lock. Ctrl goes before NumLock, and Alt before Ctrl.
TEST(WindowKeyboard, KeysBeyondTheTerminalOnes) {
    const PcKeystroke none = PcKeystroke::none();
    // Deduced from the function's name, which works only while PcKeystroke::key has a single
    // overload.
    auto key = PcKeystroke::key;
    // clang-format off
    const Case cases[] = {
        {"F11",            SDL_SCANCODE_F11, 0,            key(0x8500)},
        {"Shift-F11",      SDL_SCANCODE_F11, KMOD_RSHIFT,  key(0x8700)},
        {"Ctrl-F12",       SDL_SCANCODE_F12, KMOD_RCTRL,   key(0x8A00)},
        {"Alt-F11",        SDL_SCANCODE_F11, KMOD_RALT,    key(0x8B00)},
        {"keypad 7 NumLock",      SDL_SCANCODE_KP_7, KMOD_NUM, key(0x4737)},
        {"keypad 5 NumLock",      SDL_SCANCODE_KP_5, KMOD_NUM, key(0x4C35)},
        {"keypad . NumLock",      SDL_SCANCODE_KP_PERIOD, KMOD_NUM, key(0x532E)},
        {"keypad 7 is Home",      SDL_SCANCODE_KP_7, 0,        key(0x4700)},
        {"keypad 2 is Down",      SDL_SCANCODE_KP_2, 0,        key(0x5000)},
        {"keypad 0 is Ins",       SDL_SCANCODE_KP_0, 0,        key(0x5200)},
        {"keypad 5 alone",        SDL_SCANCODE_KP_5, 0,        key(0x4C00)},
        {"a key of no position",  SDL_SCANCODE_UNKNOWN, 0,     none},  // not the keypad 5, which has no grey key
        {"Shift undoes NumLock",  SDL_SCANCODE_KP_9, KMOD_NUM | KMOD_LSHIFT, key(0x4900)},
        {"Shift gives digits",    SDL_SCANCODE_KP_9, KMOD_LSHIFT, key(0x4939)},
        {"Ctrl-keypad 4",         SDL_SCANCODE_KP_4, KMOD_LCTRL | KMOD_NUM, key(0x7300)},
        {"Ctrl-keypad 5",         SDL_SCANCODE_KP_5, KMOD_LCTRL, key(0x8F00)},
        {"keypad *",              SDL_SCANCODE_KP_MULTIPLY, 0, key(0x372A)},
        {"keypad -",              SDL_SCANCODE_KP_MINUS, KMOD_NUM, key(0x4A2D)},
        {"keypad +",              SDL_SCANCODE_KP_PLUS, 0,     key(0x4E2B)},
        {"keypad /",              SDL_SCANCODE_KP_DIVIDE, 0,   key(0x352F)},
        {"Ctrl-keypad Enter",     SDL_SCANCODE_KP_ENTER, KMOD_LCTRL, key(0x1C0A)},
        {"Alt-keypad +",          SDL_SCANCODE_KP_PLUS, KMOD_LALT, key(0x4E00)},
        {"grey Home",             SDL_SCANCODE_HOME, KMOD_NUM, key(0x4700)},
        {"Caps Lock a",           SDL_SCANCODE_A, KMOD_CAPS,   key(0x1E41)},
        {"Caps Lock Shift-a",     SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, key(0x1E61)},
        {"Caps Lock leaves 1",    SDL_SCANCODE_1, KMOD_CAPS,   key(0x0231)},
        {"Ctrl-Backspace",        SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, key(0x0E7F)},
        {"Ctrl-Tab",              SDL_SCANCODE_TAB, KMOD_LCTRL, key(0x9400)},
        {"Alt-Esc",               SDL_SCANCODE_ESCAPE, KMOD_LALT, key(0x0100)},
        {"Alt-[",                 SDL_SCANCODE_LEFTBRACKET, KMOD_LALT, key(0x1A00)},
        {"Ctrl-[",                SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, key(0x1A1B)},
        {"Ctrl-PrintScreen",      SDL_SCANCODE_PRINTSCREEN, KMOD_LCTRL, key(0x7200)},
        {"Alt wins over Ctrl",    SDL_SCANCODE_Q, KMOD_LALT | KMOD_LCTRL, key(0x1000)},
        {"Ctrl-C ends",           SDL_SCANCODE_C, KMOD_LCTRL,  PcKeystroke::brk()},
        {"Ctrl-Break ends",       SDL_SCANCODE_PAUSE, KMOD_RCTRL, PcKeystroke::brk()},
        {"Ctrl-1 gives nothing",  SDL_SCANCODE_1, KMOD_LCTRL,  none},
        {"Shift alone",           SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, none},
        {"NumLock key",           SDL_SCANCODE_NUMLOCKCLEAR, 0, none},
        {"Pause alone",           SDL_SCANCODE_PAUSE, 0,       none},
        {"a key a PC lacks",      SDL_SCANCODE_VOLUMEUP, 0,    none},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new keyboard for each row, since no key is released here and nothing held may carry
        // over into the next.
        PcKeyboard keyboard;
        const PcKeystroke got = keyboard.key_down(c.key, c.mods);
        // The whole keystroke is compared, so a break or nothing at all cannot pass for a key with
        // the same word.
        EXPECT_TRUE(got == c.expected) << c.name << ": got " << hex(got.bios) << " kind "
                                       << int(got.kind) << ", want " << hex(c.expected.bios);
    }
}

// Alt held while digits are typed on the keypad gives the character of that
// number when Alt comes up; the number is kept in a byte.
TEST(WindowKeyboard, AltAndKeypadDigitsTypeACharacterByNumber) {
    struct Entry {
        const char* digits;
        PcKeystroke expected;
    };
    // The expected words have a zero scan code. A leading zero changes nothing: 0219 is 219, DB.
    // Larger numbers wrap: 1234 is 4 x 256 + 210, so D2 is typed, and 256 wraps to 0.
    const Entry entries[] = {
        {"65", PcKeystroke::key(0x0041)},
        {"130", PcKeystroke::key(0x0082)},
        {"0219", PcKeystroke::key(0x00DB)},
        {"1234", PcKeystroke::key(1234 % 256)},
        {"256", PcKeystroke::none()},  // 0: nothing stored
        {"", PcKeystroke::none()},     // Alt alone
    };
    // Indexed by the digit's value, so the order matters. It is spelled out because SDL numbers
    // keypad 0 after keypad 9.
    const SDL_Scancode pad[] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
                                SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5,
                                SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
                                SDL_SCANCODE_KP_9};
    for (const Entry& e : entries) {
        PcKeyboard keyboard;
        EXPECT_TRUE(keyboard.key_down(SDL_SCANCODE_LALT, KMOD_LALT) == PcKeystroke::none());
        // Digits must be 0 to 9 only, or the index leaves the array. The empty entry skips the
        // loop, which leaves Alt pressed and released by itself.
        for (const char* d = e.digits; *d; ++d)
            EXPECT_TRUE(keyboard.key_down(pad[*d - '0'], KMOD_LALT) == PcKeystroke::none()) << e.digits;
        // Another key coming up while Alt is held gives nothing yet.
        EXPECT_TRUE(keyboard.key_up(SDL_SCANCODE_KP_1, KMOD_LALT) == PcKeystroke::none());
        // The modifiers are already 0 here, so the release is known by its key and not by an Alt
        // bit.
        const PcKeystroke got = keyboard.key_up(SDL_SCANCODE_LALT, 0);
        EXPECT_TRUE(got == e.expected) << e.digits << ": got " << hex(got.bios);
        // The number is used up.
        EXPECT_TRUE(keyboard.key_up(SDL_SCANCODE_LALT, 0) == PcKeystroke::none()) << e.digits;
    }
}

}  // namespace
}  // namespace vyx::host
