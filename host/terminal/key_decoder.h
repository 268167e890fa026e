// The terminal's input bytes as a PC keyboard and mouse give them: a pure
// decoder, bytes and explicit time in, events out. It knows the sequences
// that xterm-compatible terminals send (CSI and SS3 keys with modifiers, the
// linux console's function keys, rxvt's $ ^ @ modifier endings, Esc before a
// sequence as Alt, xterm's modifyOtherKeys and the CSI u keyboard protocol,
// SGR and X10 mouse reports) and turns each key into the BIOS keystroke word
// a PC keyboard gives for it. Sequences it does not know by itself are looked
// up in a table of the terminal's own keys (from terminfo).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::host {

struct TermEvent {
    enum class Kind : uint8_t {
        KEY,    // `bios`: scan code high byte, character low byte
        MOUSE,  // a mouse report at terminal cell (row, col), 0-based
        WHEEL,  // a wheel turned at terminal cell (row, col): `button` is a Wheel
        BREAK,  // Ctrl-C: the program is to end as on Ctrl-Break
        REPLY,  // the terminal answered a query: `bios` is the reply's final byte,
                // 'u' for the keyboard protocol's flags, 'c' for its attributes;
                // ']' for one of its colours (OSC 4): `row` the colour's
                // number, `col` its 0xRRGGBB (-1: a colour not understood)
    };
    enum Wheel { WHEEL_UP = 0, WHEEL_DOWN = 1, WHEEL_LEFT = 2, WHEEL_RIGHT = 3 };
    Kind kind = Kind::KEY;
    uint16_t bios = 0;
    int row = 0, col = 0;
    // MOUSE: the driver's button number (0 left, 1 right, 2 middle) that
    // went down or up; -1 for a report that only moves the pointer, and
    // ALL_BUTTONS for a release that does not say which button (X10).
    int button = -1;
    bool down = false;
    // KEY: the modifiers the terminal reported with a named key (arrows,
    // editing and function keys), xterm's bits: 1 Shift, 2 Alt, 4 Ctrl;
    // WHEEL: those held while the wheel turned.
    uint8_t mods = 0;

    static constexpr int ALL_BUTTONS = 3;
    static TermEvent key(uint16_t word, uint8_t mods = 0) {
        return {Kind::KEY, word, 0, 0, -1, false, mods};
    }
    static TermEvent mouse(int row, int col, int button, bool down) {
        return {Kind::MOUSE, 0, row, col, button, down, 0};
    }
    static TermEvent wheel(int row, int col, Wheel direction) {
        return {Kind::WHEEL, 0, row, col, direction, false, 0};
    }
    static TermEvent brk() { return {Kind::BREAK, 0, 0, 0, -1, false, 0}; }
    static TermEvent reply(char final_byte) {
        return {Kind::REPLY, static_cast<uint8_t>(final_byte), 0, 0, -1, false, 0};
    }
    static TermEvent colour_reply(int number, int rgb) {
        return {Kind::REPLY, static_cast<uint8_t>(']'), number, rgb, -1, false, 0};
    }
    bool operator==(const TermEvent&) const = default;
};

// "key 1C0Dh", "mouse 3,7 left down", ...: for test messages.
std::string describe(const TermEvent& e);

// A key sequence of one terminal type and the BIOS word of its key.
struct KeySequence {
    std::string bytes;
    uint16_t bios;
    uint8_t mods = 0;  // as TermEvent::mods
};

// The terminfo key capabilities that name a key of the PC keyboard
// ("kcuu1", "kLFT5", "kb2", "kf1" .. "kf63", ...).
const std::vector<std::string>& terminfo_key_names();
// The BIOS word of the key that terminfo capability `name` stands for, 0 for
// none. Function keys past F12 are the shifted, Ctrl and Alt ones; where they
// are counted depends on the terminal: xterm's family counts F13 as Shift-F1
// (`shift_from_f11` false), rxvt and the linux console count F11 as Shift-F1
// and F13 as Shift-F3 (true).
// `mods`, when given, receives the modifiers the name carries.
uint16_t terminfo_key_word(const std::string& name, bool shift_from_f11, uint8_t* mods = nullptr);
// Every name of terminfo_key_names() that stands for a key, in the same
// order, with its word and modifiers as terminfo_key_word gives them; made
// straight from the table of keys, without reading each name back.
struct TerminfoKey {
    char name[8];  // NUL-terminated
    uint16_t word;
    uint8_t mods;
};
std::vector<TerminfoKey> terminfo_keys(bool shift_from_f11);

class KeyDecoder {
  public:
    // A lone Esc is taken as the Esc key once this long has passed without
    // the rest of a sequence (a terminal sends a whole sequence at once).
    static constexpr uint64_t ESC_TIMEOUT_NS = 25'000'000;

    struct Options {
        // The terminal's erase character (termios VERASE): that byte is the
        // Backspace key; DEL (7Fh) is Backspace always, and ^H otherwise is Ctrl-H.
        uint8_t erase = 0x7F;
        // Bytes 80h and up are UTF-8; otherwise each is a code page 437 character.
        bool utf8 = true;
        // A Unicode character typed that is not ASCII: its code page 437
        // code (delivered as a character with scan code 0), or -1 to drop it.
        int (*to_cp437)(char32_t) = nullptr;
        uint64_t esc_timeout_ns = ESC_TIMEOUT_NS;
        // The terminal's own key sequences, consulted for a sequence that the
        // decoder does not know by itself.
        std::vector<KeySequence> terminal_keys;
    };

    KeyDecoder() : KeyDecoder(Options{}) {}
    explicit KeyDecoder(const Options& options) : options_(options) {}

    // Bytes read from the terminal at time `now_ns`; complete keys and mouse
    // reports are appended to `out`, an unfinished sequence is kept.
    void feed(std::string_view bytes, uint64_t now_ns, std::vector<TermEvent>& out);
    // Lets time pass: an unfinished sequence older than the timeout is
    // taken for what it is (a lone Esc becomes the Esc key).
    void expire(uint64_t now_ns, std::vector<TermEvent>& out);
    // When expire() has something to do; UINT64_MAX when nothing is pending.
    uint64_t deadline() const;
    bool pending() const { return !held_.empty(); }
    // Once the terminal has been asked for its colours: Esc ] starts an
    // answer (OSC 4) rather than being Alt-] at once. What turns out not to
    // be one, or has not come whole by the Esc timeout, is the keys typed
    // (Alt-] alone waits for the timeout, as a lone Esc does).
    void expect_colour_answers(bool on) { colour_answers_ = on; }

  private:
    void decode(bool force, std::vector<TermEvent>& out);
    // Each returns the bytes used at `i`, 0 when more bytes are needed.
    size_t decode_one(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_escape(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_csi(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_ss3(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_colour_answer(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_utf8(size_t i, bool force, std::vector<TermEvent>& out);
    uint16_t byte_key(uint8_t b) const;
    // A character key with xterm's modifier bits (1 Shift, 2 Alt, 4 Ctrl).
    void other_key(int ch, int bits, std::vector<TermEvent>& out) const;
    // The terminal's own key for bytes [i, i + n), if it has one.
    bool terminal_key(size_t i, size_t n, std::vector<TermEvent>& out) const;

    Options options_;
    std::string held_;  // bytes of an unfinished sequence
    uint64_t held_since_ = 0;
    bool colour_answers_ = false;
};

}  // namespace vyx::host
