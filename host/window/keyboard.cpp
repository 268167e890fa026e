#include "host/window/keyboard.h"

#include <array>
#include <iterator>

#include "host/pc_keys.h"

namespace vyx::host {

namespace {

constexpr uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// A key by its SDL position, and its BIOS words.
struct SdlKey {
    SDL_Scancode key;
    KeyWords words;
};

// ---------------------------------------------------------------- the typewriter keys

// Every key of the typewriter area but the letters.
// clang-format off
constexpr SdlKey TYPEWRITER[] = {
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

// F1-F12: SDL numbers them in order.
using pc_keys::FUNCTION;
static_assert(std::size(FUNCTION) == 12 && SDL_SCANCODE_F12 - SDL_SCANCODE_F1 == 11);

// The cursor and editing keys: a grey key and its keypad key give the same
// words.
struct EditingKey {
    SDL_Scancode grey, keypad;
    uint8_t scan;
    char digit;  // the keypad key's character with NumLock
    KeyWords words;
};
// clang-format off
constexpr EditingKey EDITING[] = {
    //  grey key                keypad key          scan  digit  words
    {SDL_SCANCODE_HOME,     SDL_SCANCODE_KP_7,      0x47, '7', pc_keys::HOME},
    {SDL_SCANCODE_UP,       SDL_SCANCODE_KP_8,      0x48, '8', pc_keys::UP},
    {SDL_SCANCODE_PAGEUP,   SDL_SCANCODE_KP_9,      0x49, '9', pc_keys::PGUP},
    {SDL_SCANCODE_LEFT,     SDL_SCANCODE_KP_4,      0x4B, '4', pc_keys::LEFT},
    {SDL_SCANCODE_UNKNOWN,  SDL_SCANCODE_KP_5,      0x4C, '5', {0x4C00, 0x4C00, 0x8F00, 0x0000}},  // no grey key; Alt: none
    {SDL_SCANCODE_RIGHT,    SDL_SCANCODE_KP_6,      0x4D, '6', pc_keys::RIGHT},
    {SDL_SCANCODE_END,      SDL_SCANCODE_KP_1,      0x4F, '1', pc_keys::END},
    {SDL_SCANCODE_DOWN,     SDL_SCANCODE_KP_2,      0x50, '2', pc_keys::DOWN},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3,      0x51, '3', pc_keys::PGDN},
    {SDL_SCANCODE_INSERT,   SDL_SCANCODE_KP_0,      0x52, '0', pc_keys::INS},
    {SDL_SCANCODE_DELETE,   SDL_SCANCODE_KP_PERIOD, 0x53, '.', pc_keys::DEL},
};

// The keypad's operator keys and Enter: the same with or without NumLock.
constexpr SdlKey KEYPAD[] = {
    {SDL_SCANCODE_KP_MULTIPLY, {0x372A, 0x372A, 0x9600, 0x3700}},
    {SDL_SCANCODE_KP_MINUS,    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {SDL_SCANCODE_KP_PLUS,     {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {SDL_SCANCODE_KP_DIVIDE,   {0x352F, 0x352F, 0x9500, 0xA400}},
    {SDL_SCANCODE_KP_ENTER,    {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
};
// clang-format on

// The PC's keyboard BIOS looks at Alt first, then Ctrl, then Shift.
uint16_t pick(const KeyWords& w, unsigned mods) {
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
    for (const SdlKey& k : TYPEWRITER)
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
    for (const SdlKey& k : KEYPAD)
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
