// The terminal's input bytes as a PC keyboard and mouse give them: a pure
// decoder, bytes and explicit time in, events out. It knows the sequences
// that xterm-compatible terminals send (CSI and SS3 keys with modifiers, the
// linux console's function keys, SGR and X10 mouse reports) and turns each
// key into the BIOS keystroke word a PC keyboard gives for it.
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
        BREAK,  // Ctrl-C: the program is to end as on Ctrl-Break
    };
    Kind kind = Kind::KEY;
    uint16_t bios = 0;
    int row = 0, col = 0;
    // MOUSE: the driver's button number (0 left, 1 right, 2 middle) that
    // went down or up; -1 for a report that only moves the pointer, and
    // ALL_BUTTONS for a release that does not say which button (X10).
    int button = -1;
    bool down = false;

    static constexpr int ALL_BUTTONS = 3;
    static TermEvent key(uint16_t word) { return {Kind::KEY, word, 0, 0, -1, false}; }
    static TermEvent mouse(int row, int col, int button, bool down) {
        return {Kind::MOUSE, 0, row, col, button, down};
    }
    static TermEvent brk() { return {Kind::BREAK, 0, 0, 0, -1, false}; }
    bool operator==(const TermEvent&) const = default;
};

// "key 1C0Dh", "mouse 3,7 left down", ...: for test messages.
std::string describe(const TermEvent& e);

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

  private:
    void decode(bool force, std::vector<TermEvent>& out);
    // Each returns the bytes used at `i`, 0 when more bytes are needed.
    size_t decode_one(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_escape(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_csi(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_ss3(size_t i, bool force, std::vector<TermEvent>& out);
    size_t decode_utf8(size_t i, bool force, std::vector<TermEvent>& out);
    uint16_t byte_key(uint8_t b) const;

    Options options_;
    std::string held_;  // bytes of an unfinished sequence
    uint64_t held_since_ = 0;
};

}  // namespace vyx::host
