#include "host/pc_keyboard.h"

#include <array>
#include <iterator>

#include "host/pc_keys.h"

namespace vyx::host {

namespace {

constexpr uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// A key by its position, and its BIOS words.
struct PositionKey {
    unsigned key;
    KeyWords words;
};

// ---------------------------------------------------------------- the typewriter keys

// Every key of the typewriter area but the letters.
// clang-format off
constexpr PositionKey TYPEWRITER[] = {
    //  key                         plain   shift   ctrl    alt
    {key_pos::DIGIT_1,           {0x0231, 0x0221, 0x0000, 0x7800}},
    {key_pos::DIGIT_2,           {0x0332, 0x0340, 0x0300, 0x7900}},
    {key_pos::DIGIT_3,           {0x0433, 0x0423, 0x0000, 0x7A00}},
    {key_pos::DIGIT_4,           {0x0534, 0x0524, 0x0000, 0x7B00}},
    {key_pos::DIGIT_5,           {0x0635, 0x0625, 0x0000, 0x7C00}},
    {key_pos::DIGIT_6,           {0x0736, 0x075E, 0x071E, 0x7D00}},
    {key_pos::DIGIT_7,           {0x0837, 0x0826, 0x0000, 0x7E00}},
    {key_pos::DIGIT_8,           {0x0938, 0x092A, 0x0000, 0x7F00}},
    {key_pos::DIGIT_9,           {0x0A39, 0x0A28, 0x0000, 0x8000}},
    {key_pos::DIGIT_0,           {0x0B30, 0x0B29, 0x0000, 0x8100}},
    {key_pos::MINUS,             {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}},
    {key_pos::EQUALS,            {0x0D3D, 0x0D2B, 0x0000, 0x8300}},
    {key_pos::LEFTBRACKET,       {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00}},
    {key_pos::RIGHTBRACKET,      {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00}},
    {key_pos::SEMICOLON,         {0x273B, 0x273A, 0x0000, 0x2700}},
    {key_pos::APOSTROPHE,        {0x2827, 0x2822, 0x0000, 0x2800}},
    {key_pos::GRAVE,             {0x2960, 0x297E, 0x0000, 0x2900}},
    {key_pos::BACKSLASH,         {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00}},
    {key_pos::NONUSBACKSLASH,    {0x565C, 0x567C, 0x0000, 0x0000}},
    {key_pos::COMMA,             {0x332C, 0x333C, 0x0000, 0x3300}},
    {key_pos::PERIOD,            {0x342E, 0x343E, 0x0000, 0x3400}},
    {key_pos::SLASH,             {0x352F, 0x353F, 0x0000, 0x3500}},
    {key_pos::SPACE,             {0x3920, 0x3920, 0x3920, 0x3920}},
    {key_pos::RETURN,            {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {key_pos::ESCAPE,            {0x011B, 0x011B, 0x011B, 0x0100}},
    {key_pos::TAB,               {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {key_pos::BACKSPACE,         {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
};
// clang-format on

// The PC scan code of each letter, a to z (the positions number them in order).
constexpr std::array<uint8_t, 26> LETTER_SCAN = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
static_assert(key_pos::Z - key_pos::A == 25);

// ---------------------------------------------------------------- keys without a character

// F1-F12: the positions number them in order.
using pc_keys::FUNCTION;
static_assert(std::size(FUNCTION) == 12 && key_pos::F12 - key_pos::F1 == 11);

// The cursor and editing keys: a grey key and its keypad key give the same
// words.
struct EditingKey {
    unsigned grey, keypad;  // 0: no grey key
    uint8_t scan;
    char digit;  // the keypad key's character with NumLock
    KeyWords words;
};
// clang-format off
constexpr EditingKey EDITING[] = {
    //  grey key                keypad key          scan  digit  words
    {key_pos::HOME,     key_pos::KP_7,      0x47, '7', pc_keys::HOME},
    {key_pos::UP,       key_pos::KP_8,      0x48, '8', pc_keys::UP},
    {key_pos::PAGEUP,   key_pos::KP_9,      0x49, '9', pc_keys::PGUP},
    {key_pos::LEFT,     key_pos::KP_4,      0x4B, '4', pc_keys::LEFT},
    {0,                 key_pos::KP_5,      0x4C, '5', {0x4C00, 0x4C00, 0x8F00, 0x0000}},  // no grey key; Alt: none
    {key_pos::RIGHT,    key_pos::KP_6,      0x4D, '6', pc_keys::RIGHT},
    {key_pos::END,      key_pos::KP_1,      0x4F, '1', pc_keys::END},
    {key_pos::DOWN,     key_pos::KP_2,      0x50, '2', pc_keys::DOWN},
    {key_pos::PAGEDOWN, key_pos::KP_3,      0x51, '3', pc_keys::PGDN},
    {key_pos::INSERT,   key_pos::KP_0,      0x52, '0', pc_keys::INS},
    {key_pos::DELETE,   key_pos::KP_PERIOD, 0x53, '.', pc_keys::DEL},
};

// The keypad's operator keys and Enter: the same with or without NumLock.
constexpr PositionKey KEYPAD[] = {
    {key_pos::KP_MULTIPLY,       {0x372A, 0x372A, 0x9600, 0x3700}},
    {key_pos::KP_MINUS,          {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {key_pos::KP_PLUS,           {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {key_pos::KP_DIVIDE,         {0x352F, 0x352F, 0x9500, 0xA400}},
    {key_pos::KP_ENTER,          {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
};
// clang-format on

// The PC's keyboard BIOS looks at Alt first, then Ctrl, then Shift.
uint16_t pick(const KeyWords& w, unsigned mods) {
    if (mods & key_mod::ALT) return w.alt;
    if (mods & key_mod::CTRL) return w.ctrl;
    if (mods & key_mod::SHIFT) return w.shift;
    return w.plain;
}

PcKeystroke keystroke(uint16_t bios) {
    return bios != 0 ? PcKeystroke::key(bios) : PcKeystroke::none();
}

PcKeystroke letter(int index, unsigned mods) {
    const uint8_t scan = LETTER_SCAN[static_cast<size_t>(index)];
    const auto lower = static_cast<uint8_t>('a' + index);
    if (mods & key_mod::ALT) return PcKeystroke::key(word(scan, 0));
    if (mods & key_mod::CTRL) {
        // Ctrl-C ends the program, as Ctrl-Break does under DOS.
        if (lower == 'c') return PcKeystroke::brk();
        return PcKeystroke::key(word(scan, static_cast<uint8_t>(index + 1)));
    }
    // Caps Lock turns Shift around for the letters only.
    const bool upper = ((mods & key_mod::SHIFT) != 0) != ((mods & key_mod::CAPS) != 0);
    return PcKeystroke::key(word(scan, upper ? static_cast<uint8_t>(lower - 32) : lower));
}

}  // namespace

PcKeystroke PcKeyboard::key_down(unsigned key, unsigned mods) {
    if (key >= key_pos::A && key <= key_pos::Z) return letter(key - key_pos::A, mods);
    if (key >= key_pos::F1 && key <= key_pos::F12)
        return keystroke(pick(FUNCTION[key - key_pos::F1], mods));
    for (const PositionKey& k : TYPEWRITER)
        if (k.key == key) return keystroke(pick(k.words, mods));
    for (const EditingKey& k : EDITING) {
        if (k.grey != 0 && k.grey == key) return keystroke(pick(k.words, mods));
        if (k.keypad != key) continue;
        if (mods & key_mod::ALT) {
            // Alt and keypad digits type a character by its number.
            if (k.digit == '.') return PcKeystroke::none();
            alt_number_ = ((alt_number_ < 0 ? 0 : alt_number_) * 10 + (k.digit - '0')) % 256;
            return PcKeystroke::none();
        }
        if (mods & key_mod::CTRL) return keystroke(k.words.ctrl);
        // NumLock gives the digits; Shift turns it around for the moment.
        const bool digits = ((mods & key_mod::NUM) != 0) != ((mods & key_mod::SHIFT) != 0);
        if (digits) return PcKeystroke::key(word(k.scan, static_cast<uint8_t>(k.digit)));
        return keystroke(k.words.plain);
    }
    for (const PositionKey& k : KEYPAD)
        if (k.key == key) return keystroke(pick(k.words, mods));
    if (key == key_pos::PAUSE && (mods & key_mod::CTRL)) return PcKeystroke::brk();
    if (key == key_pos::PRINTSCREEN && (mods & key_mod::CTRL) && !(mods & key_mod::ALT))
        return PcKeystroke::key(0x7200);
    return PcKeystroke::none();
}

PcKeystroke PcKeyboard::key_up(unsigned key, unsigned mods) {
    if (key != key_pos::LALT && key != key_pos::RALT) return PcKeystroke::none();
    // The number is given when the last Alt comes up; the BIOS keeps it in a
    // byte, and a number of 0 stores nothing.
    if (mods & key_mod::ALT) return PcKeystroke::none();
    const int number = alt_number_;
    alt_number_ = -1;
    if (number <= 0) return PcKeystroke::none();
    return PcKeystroke::key(static_cast<uint16_t>(number));
}

}  // namespace vyx::host
