#include "host/window/keyboard.h"

#include <array>
#include <iterator>

namespace vyx::host {

namespace {

constexpr uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// The BIOS words of a key alone and with Shift, Ctrl or Alt; 0 where the PC
// gives no keystroke for that chord.
struct Words {
    uint16_t plain, shift, ctrl, alt;
};

// ---------------------------------------------------------------- the typewriter keys

// Every key of the typewriter area but the letters, by its SDL position.
struct TypewriterKey {
    SDL_Scancode key;
    Words words;
};
// clang-format off
constexpr TypewriterKey TYPEWRITER[] = {
    //  key                         plain   shift   ctrl    alt
    {SDL_SCANCODE_1,            {0x0231, 0x0221, 0x0000, 0x7800}},
    {SDL_SCANCODE_2,            {0x0332, 0x0340, 0x0300, 0x7900}},
    {SDL_SCANCODE_3,            {0x0433, 0x0423, 0x0000, 0x7A00}},
    {SDL_SCANCODE_4,            {0x0534, 0x0524, 0x0000, 0x7B00}},
    {SDL_SCANCODE_5,            {0x0635, 0x0625, 0x0000, 0x7C00}},
    {SDL_SCANCODE_6,            {0x0736, 0x075E, 0x071E, 0x7D00}},
    {SDL_SCANCODE_7,            {0x0837, 0x0826, 0x0000, 0x7E00}},
    {SDL_SCANCODE_8,            {0x0938, 0x092A, 0x0000, 0x7F00}},
    {SDL_SCANCODE_9,            {0x0A39, 0x0A28, 0x0000, 0x8000}},
    {SDL_SCANCODE_0,            {0x0B30, 0x0B29, 0x0000, 0x8100}},
    {SDL_SCANCODE_MINUS,        {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}},
    {SDL_SCANCODE_EQUALS,       {0x0D3D, 0x0D2B, 0x0000, 0x8300}},
    {SDL_SCANCODE_LEFTBRACKET,  {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00}},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00}},
    {SDL_SCANCODE_SEMICOLON,    {0x273B, 0x273A, 0x0000, 0x2700}},
    {SDL_SCANCODE_APOSTROPHE,   {0x2827, 0x2822, 0x0000, 0x2800}},
    {SDL_SCANCODE_GRAVE,        {0x2960, 0x297E, 0x0000, 0x2900}},
    {SDL_SCANCODE_BACKSLASH,    {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00}},
    {SDL_SCANCODE_NONUSBACKSLASH, {0x565C, 0x567C, 0x0000, 0x0000}},
    {SDL_SCANCODE_COMMA,        {0x332C, 0x333C, 0x0000, 0x3300}},
    {SDL_SCANCODE_PERIOD,       {0x342E, 0x343E, 0x0000, 0x3400}},
    {SDL_SCANCODE_SLASH,        {0x352F, 0x353F, 0x0000, 0x3500}},
    {SDL_SCANCODE_SPACE,        {0x3920, 0x3920, 0x3920, 0x3920}},
    {SDL_SCANCODE_RETURN,       {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {SDL_SCANCODE_ESCAPE,       {0x011B, 0x011B, 0x011B, 0x0100}},
    {SDL_SCANCODE_TAB,          {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {SDL_SCANCODE_BACKSPACE,    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
};
// clang-format on

// The PC scan code of each letter, a to z (SDL numbers the letters in order).
constexpr std::array<uint8_t, 26> LETTER_SCAN = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
static_assert(SDL_SCANCODE_Z - SDL_SCANCODE_A == 25);

// ---------------------------------------------------------------- keys without a character

// clang-format off
// F1-F12 (SDL numbers them in order), as the enhanced keyboard gives them.
constexpr Words FUNCTION[] = {
    //  plain   shift   ctrl    alt
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};
static_assert(std::size(FUNCTION) == 12 && SDL_SCANCODE_F12 - SDL_SCANCODE_F1 == 11);

// The cursor and editing keys. The grey keys of the enhanced keyboard give
// the same words as the keypad's (character 00h, not E0h), which is what a
// program reading with either BIOS function sees.
struct EditingKey {
    SDL_Scancode grey, keypad;
    uint8_t scan;
    char digit;  // the keypad key's character with NumLock
    Words words;
};
constexpr EditingKey EDITING[] = {
    //  grey key                keypad key          scan  digit    plain   shift   ctrl    alt
    {SDL_SCANCODE_HOME,     SDL_SCANCODE_KP_7,      0x47, '7', {0x4700, 0x4700, 0x7700, 0x9700}},
    {SDL_SCANCODE_UP,       SDL_SCANCODE_KP_8,      0x48, '8', {0x4800, 0x4800, 0x8D00, 0x9800}},
    {SDL_SCANCODE_PAGEUP,   SDL_SCANCODE_KP_9,      0x49, '9', {0x4900, 0x4900, 0x8400, 0x9900}},
    {SDL_SCANCODE_LEFT,     SDL_SCANCODE_KP_4,      0x4B, '4', {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {SDL_SCANCODE_UNKNOWN,  SDL_SCANCODE_KP_5,      0x4C, '5', {0x4C00, 0x4C00, 0x8F00, 0x0000}},
    {SDL_SCANCODE_RIGHT,    SDL_SCANCODE_KP_6,      0x4D, '6', {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {SDL_SCANCODE_END,      SDL_SCANCODE_KP_1,      0x4F, '1', {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {SDL_SCANCODE_DOWN,     SDL_SCANCODE_KP_2,      0x50, '2', {0x5000, 0x5000, 0x9100, 0xA000}},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3,      0x51, '3', {0x5100, 0x5100, 0x7600, 0xA100}},
    {SDL_SCANCODE_INSERT,   SDL_SCANCODE_KP_0,      0x52, '0', {0x5200, 0x5200, 0x9200, 0xA200}},
    {SDL_SCANCODE_DELETE,   SDL_SCANCODE_KP_PERIOD, 0x53, '.', {0x5300, 0x5300, 0x9300, 0xA300}},
};

// The keypad's operator keys and Enter: the same with or without NumLock.
struct KeypadKey {
    SDL_Scancode key;
    Words words;
};
constexpr KeypadKey KEYPAD[] = {
    {SDL_SCANCODE_KP_MULTIPLY, {0x372A, 0x372A, 0x9600, 0x3700}},
    {SDL_SCANCODE_KP_MINUS,    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {SDL_SCANCODE_KP_PLUS,     {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {SDL_SCANCODE_KP_DIVIDE,   {0x352F, 0x352F, 0x9500, 0xA400}},
    {SDL_SCANCODE_KP_ENTER,    {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
};
// clang-format on

// The PC's keyboard BIOS looks at Alt first, then Ctrl, then Shift.
uint16_t pick(const Words& w, unsigned mods) {
    if (mods & KMOD_ALT) return w.alt;
    if (mods & KMOD_CTRL) return w.ctrl;
    if (mods & KMOD_SHIFT) return w.shift;
    return w.plain;
}

PcKeystroke keystroke(uint16_t bios) {
    return bios != 0 ? PcKeystroke::key(bios) : PcKeystroke::none();
}

PcKeystroke letter(int index, unsigned mods) {
    const uint8_t scan = LETTER_SCAN[static_cast<size_t>(index)];
    const auto lower = static_cast<uint8_t>('a' + index);
    if (mods & KMOD_ALT) return PcKeystroke::key(word(scan, 0));
    if (mods & KMOD_CTRL) {
        // Ctrl-C ends the program, as Ctrl-Break does under DOS.
        if (lower == 'c') return PcKeystroke::brk();
        return PcKeystroke::key(word(scan, static_cast<uint8_t>(index + 1)));
    }
    // Caps Lock turns Shift around for the letters only.
    const bool upper = ((mods & KMOD_SHIFT) != 0) != ((mods & KMOD_CAPS) != 0);
    return PcKeystroke::key(word(scan, upper ? static_cast<uint8_t>(lower - 32) : lower));
}

}  // namespace

PcKeystroke PcKeyboard::key_down(SDL_Scancode key, unsigned mods) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return letter(key - SDL_SCANCODE_A, mods);
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12)
        return keystroke(pick(FUNCTION[key - SDL_SCANCODE_F1], mods));
    for (const TypewriterKey& k : TYPEWRITER)
        if (k.key == key) return keystroke(pick(k.words, mods));
    for (const EditingKey& k : EDITING) {
        if (k.grey == key) return keystroke(pick(k.words, mods));
        if (k.keypad != key) continue;
        if (mods & KMOD_ALT) {
            // Alt and keypad digits type a character by its number.
            if (k.digit == '.') return PcKeystroke::none();
            alt_number_ = ((alt_number_ < 0 ? 0 : alt_number_) * 10 + (k.digit - '0')) % 256;
            return PcKeystroke::none();
        }
        if (mods & KMOD_CTRL) return keystroke(k.words.ctrl);
        // NumLock gives the digits; Shift turns it around for the moment.
        const bool digits = ((mods & KMOD_NUM) != 0) != ((mods & KMOD_SHIFT) != 0);
        if (digits) return PcKeystroke::key(word(k.scan, static_cast<uint8_t>(k.digit)));
        return keystroke(k.words.plain);
    }
    for (const KeypadKey& k : KEYPAD)
        if (k.key == key) return keystroke(pick(k.words, mods));
    if (key == SDL_SCANCODE_PAUSE && (mods & KMOD_CTRL)) return PcKeystroke::brk();
    if (key == SDL_SCANCODE_PRINTSCREEN && (mods & KMOD_CTRL) && !(mods & KMOD_ALT))
        return PcKeystroke::key(0x7200);
    return PcKeystroke::none();
}

PcKeystroke PcKeyboard::key_up(SDL_Scancode key, unsigned mods) {
    if (key != SDL_SCANCODE_LALT && key != SDL_SCANCODE_RALT) return PcKeystroke::none();
    // The number is given when the last Alt comes up; the BIOS keeps it in a
    // byte, and a number of 0 stores nothing.
    if (mods & KMOD_ALT) return PcKeystroke::none();
    const int number = alt_number_;
    alt_number_ = -1;
    if (number <= 0) return PcKeystroke::none();
    return PcKeystroke::key(static_cast<uint16_t>(number));
}

}  // namespace vyx::host
