#include "host/terminal/key_decoder.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "host/pc_keys.h"
#include "host/terminal/palette.h"

namespace vyx::host {

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t CTRL_C = 0x03;
// Longest control sequence worth waiting for; anything longer is noise.
constexpr size_t MAX_SEQUENCE = 64;

// ---------------------------------------------------------------- the US keyboard

// Scan code of every printable ASCII character (0 for the others).
constexpr std::array<uint8_t, 128> make_scan_table() {
    std::array<uint8_t, 128> t{};
    for (unsigned c = 0; c < 128; ++c) t[c] = pc_keys::scan_of(static_cast<char>(c));
    return t;
}
constexpr auto SCAN = make_scan_table();
static_assert(SCAN['a'] == 0x1E && SCAN['Z'] == 0x2C && SCAN['~'] == 0x29);

constexpr uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// Alt with a typewriter key: no character, and the digit row has scan codes
// of its own (Alt-1 78h .. Alt-= 83h). Alt-Space keeps its space.
uint16_t alt_word(uint8_t ch) {
    if (ch == ' ') return word(0x39, ' ');
    uint8_t scan = ch < 128 ? SCAN[ch] : 0;
    if (scan == 0) return 0;
    if (scan >= 0x02 && scan <= 0x0D) scan = static_cast<uint8_t>(scan + 0x76);
    return word(scan, 0);
}

// ---------------------------------------------------------------- keys without a character

// clang-format off
enum Named {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UP, DOWN, RIGHT, LEFT, HOME, END, INS, DEL, PGUP, PGDN, KEYPAD5,
    NAMED_COUNT
};
// clang-format on

// The BIOS words of each named key alone and with Shift, Ctrl or Alt. With
// Num Lock off, Shift with the keypad's middle key gives its digit.
constexpr std::array<KeyWords, NAMED_COUNT> NAMED = [] {
    std::array<KeyWords, NAMED_COUNT> t{};
    for (int f = 0; f < 12; ++f) t[static_cast<size_t>(F1 + f)] = pc_keys::FUNCTION[f];
    t[UP] = pc_keys::UP;
    t[DOWN] = pc_keys::DOWN;
    t[RIGHT] = pc_keys::RIGHT;
    t[LEFT] = pc_keys::LEFT;
    t[HOME] = pc_keys::HOME;
    t[END] = pc_keys::END;
    t[INS] = pc_keys::INS;
    t[DEL] = pc_keys::DEL;
    t[PGUP] = pc_keys::PGUP;
    t[PGDN] = pc_keys::PGDN;
    t[KEYPAD5] = {0x4C00, 0x4C35, 0x8F00, 0x0000};  // Alt with it is no key
    return t;
}();

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint16_t named_word(Named k, int modifier) {
    const KeyWords& w = NAMED[k];
    int bits = modifier > 1 ? (modifier - 1) & 15 : 0;
    if (bits & 4) return w.ctrl;
    if (bits & (2 | 8)) return w.alt;
    if (bits & 1) return w.shift;
    return w.plain;
}

// xterm's modifier parameter as TermEvent::mods.
uint8_t modifier_bits(int modifier) {
    return static_cast<uint8_t>(modifier > 1 ? (modifier - 1) & 7 : 0);
}

// A named key's word with Alt held as well (Esc before its sequence); 0
// when the word is none of theirs.
uint16_t with_alt(uint16_t w) {
    for (const KeyWords& n : NAMED)
        if (w == n.plain || w == n.shift || w == n.ctrl || w == n.alt) return n.alt;
    return 0;
}

// The number in "ESC [ n ~".
int tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return HOME;
        case 2:
            return INS;
        case 3:
            return DEL;
        case 4:
        case 8:
            return END;
        case 5:
            return PGUP;
        case 6:
            return PGDN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return F1 + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return F6 + (n - 17);
        case 23:
            return F11;
        case 24:
            return F12;
        default:
            return -1;
    }
}

// The final letter of "ESC [ A" or "ESC O A".
int letter_key(uint8_t final_byte) {
    switch (final_byte) {
        case 'A':
            return UP;
        case 'B':
            return DOWN;
        case 'C':
            return RIGHT;
        case 'D':
            return LEFT;
        case 'H':
            return HOME;
        case 'F':
            return END;
        case 'P':
            return F1;
        case 'Q':
            return F2;
        case 'R':
            return F3;
        case 'S':
            return F4;
        case 'E':
            return KEYPAD5;  // the keypad's middle key, "begin"
        default:
            return -1;
    }
}

bool is_param(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Up to four numeric parameters; missing ones are 0.
struct Params {
    std::array<int, 4> v{};
    int count = 0;
    char prefix = 0;  // a private marker such as '<' or '?'
};

Params parse_params(std::string_view s) {
    Params p;
    size_t i = 0;
    if (!s.empty() && (s[0] == '<' || s[0] == '?' || s[0] == '>' || s[0] == '=')) p.prefix = s[i++];
    if (i < s.size()) p.count = 1;
    bool sub = false;  // after ':' (the keyboard protocol's alternate keys): skipped
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == ';') {
            if (p.count < 4) ++p.count;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub && p.count <= 4) {
            int& n = p.v[static_cast<size_t>(p.count - 1)];
            if (n < 100000) n = n * 10 + (c - '0');
        }
    }
    return p;
}

int driver_button(int terminal_button) {
    switch (terminal_button & 3) {
        case 0:
            return 0;  // left
        case 1:
            return 2;  // middle
        case 2:
            return 1;  // right
        default:
            return TermEvent::ALL_BUTTONS;
    }
}

// A mouse report: `code` is the terminal's button byte (+32 motion, +64
// wheel), x and y its 1-based cell. `release` is SGR's final 'm'.
void mouse_report(int code, int x, int y, bool sgr, bool release, std::vector<TermEvent>& out) {
    int row = y > 0 ? y - 1 : 0, col = x > 0 ? x - 1 : 0;
    bool motion = code & 32, wheel = code & 64;
    int button = driver_button(code);
    if (wheel) {
        // A wheel turn is no button and no move: buttons 4 to 7 are up, down,
        // left, right; with Shift held up and down are left and right. Its
        // release (SGR only) means nothing. Alt and Ctrl are kept in `mods`.
        int way = code & 3;
        if ((code & 4) && way < 2) way += 2;
        TermEvent e = TermEvent::wheel(row, col, static_cast<TermEvent::Wheel>(way));
        e.mods = static_cast<uint8_t>((code & 4 ? 1 : 0) | (code & 8 ? 2 : 0) | (code & 16 ? 4 : 0));
        if (!release && !(code & 128)) out.push_back(e);
        return;
    }
    if (motion || (sgr && button == TermEvent::ALL_BUTTONS)) {
        out.push_back(TermEvent::mouse(row, col, -1, false));
        return;
    }
    out.push_back(TermEvent::mouse(row, col, button, !release && button != TermEvent::ALL_BUTTONS));
}

// The terminfo capabilities of the named keys: the key alone, then with
// xterm's modifier numbers 2 (Shift, the bare upper-case name) to 7.
struct CapKey {
    const char* plain;  // nullptr: only the modified forms exist
    const char* shifted;
    int key;
};
constexpr CapKey CAP_KEYS[] = {
    {"kcuu1", "kUP", UP},   {"kcud1", "kDN", DOWN},  {"kcuf1", "kRIT", RIGHT},
    {"kcub1", "kLFT", LEFT}, {"khome", "kHOM", HOME}, {"kend", "kEND", END},
    {"kich1", "kIC", INS},  {"kdch1", "kDC", DEL},   {"kpp", "kPRV", PGUP},
    {"knp", "kNXT", PGDN},  {"kb2", nullptr, KEYPAD5}, {"kbeg", nullptr, KEYPAD5},
    {"kp5", nullptr, KEYPAD5}, {"ka1", nullptr, HOME}, {"ka3", nullptr, PGUP},
    {"kc1", nullptr, END},  {"kc3", nullptr, PGDN},
};
constexpr int FUNCTION_KEYS = 63;

}  // namespace

const std::vector<std::string>& terminfo_key_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"kcbt", "kent"};
        for (const CapKey& k : CAP_KEYS) {
            n.emplace_back(k.plain);
            if (k.shifted == nullptr) continue;
            n.emplace_back(k.shifted);
            for (int m = 3; m <= 7; ++m) n.push_back(k.shifted + std::to_string(m));
        }
        for (int f = 1; f <= FUNCTION_KEYS; ++f) n.push_back("kf" + std::to_string(f));
        return n;
    }();
    return names;
}

uint16_t terminfo_key_word(const std::string& name, bool shift_from_f11, uint8_t* mods) {
    uint8_t ignored = 0;
    if (mods == nullptr) mods = &ignored;
    *mods = 0;
    auto named = [&](int key, int modifier) {
        *mods = static_cast<uint8_t>(modifier - 1);
        return named_word(static_cast<Named>(key), modifier);
    };
    if (name == "kcbt") return word(0x0F, 0);  // Shift-Tab
    if (name == "kent") return word(0x1C, 0x0D);
    for (const CapKey& k : CAP_KEYS) {
        if (name == k.plain) return named(k.key, 1);
        if (k.shifted == nullptr) continue;
        const size_t n = std::strlen(k.shifted);
        if (name.compare(0, n, k.shifted) != 0) continue;
        if (name.size() == n) return named(k.key, 2);
        if (name.size() == n + 1 && name[n] >= '3' && name[n] <= '7')
            return named(k.key, name[n] - '0');
    }
    if (name.size() < 3 || name.compare(0, 2, "kf") != 0) return 0;
    int f = 0;
    for (size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        f = f * 10 + (name[i] - '0');
    }
    if (f < 1 || f > FUNCTION_KEYS) return 0;
    if (shift_from_f11) {
        // F11 and F12 are also Shift-F1 and Shift-F2 there: the keys they name.
        if (f <= 12) return named(F1 + f - 1, 1);
        if (f <= 22) return named(F1 + f - 11, 2);
        return 0;
    }
    // Twelve keys to a modifier: none, Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift.
    static constexpr int MODIFIER[] = {1, 2, 5, 6, 3, 4};
    return named(F1 + (f - 1) % 12, MODIFIER[(f - 1) / 12]);
}

std::vector<TerminfoKey> terminfo_keys(bool shift_from_f11) {
    std::vector<TerminfoKey> keys;
    keys.reserve(2 + std::size(CAP_KEYS) * 7 + FUNCTION_KEYS);
    // A name of at most 7 characters: `stem` and a number (0: none).
    auto add = [&](const char* stem, int number, uint16_t w, int modifier) {
        if (w == 0) return;
        TerminfoKey k{};
        size_t n = std::strlen(stem);
        std::memcpy(k.name, stem, n);
        if (number >= 10) k.name[n++] = static_cast<char>('0' + number / 10);
        if (number > 0) k.name[n++] = static_cast<char>('0' + number % 10);
        k.word = w;
        k.mods = static_cast<uint8_t>(modifier - 1);
        keys.push_back(k);
    };
    add("kcbt", 0, word(0x0F, 0), 1);  // Shift-Tab
    add("kent", 0, word(0x1C, 0x0D), 1);
    for (const CapKey& k : CAP_KEYS) {
        add(k.plain, 0, named_word(static_cast<Named>(k.key), 1), 1);
        if (k.shifted == nullptr) continue;
        add(k.shifted, 0, named_word(static_cast<Named>(k.key), 2), 2);
        for (int m = 3; m <= 7; ++m) add(k.shifted, m, named_word(static_cast<Named>(k.key), m), m);
    }
    static constexpr int MODIFIER[] = {1, 2, 5, 6, 3, 4};
    for (int f = 1; f <= FUNCTION_KEYS; ++f) {
        int key = F1 + (f - 1) % 12, modifier = MODIFIER[(f - 1) / 12];
        if (shift_from_f11) {
            // F11 and F12 are also Shift-F1 and Shift-F2 there.
            if (f > 22) continue;
            key = f <= 12 ? F1 + f - 1 : F1 + f - 11;
            modifier = f <= 12 ? 1 : 2;
        }
        add("kf", f, named_word(static_cast<Named>(key), modifier), modifier);
    }
    return keys;
}

// ---------------------------------------------------------------- decoder

uint16_t KeyDecoder::byte_key(uint8_t b) const {
    if (b == 0x7F || b == options_.erase) return word(0x0E, 0x08);  // Backspace
    switch (b) {
        case 0x00:
            return word(0x03, 0x00);  // Ctrl-@ (Ctrl-2)
        case 0x08:
            return word(0x23, 0x08);  // Ctrl-H
        case 0x09:
            return word(0x0F, 0x09);  // Tab
        case 0x0A:
            return word(0x1C, 0x0A);  // Ctrl-Enter (Ctrl-J)
        case 0x0D:
            return word(0x1C, 0x0D);  // Enter
        case 0x1B:
            return word(0x01, 0x1B);  // Esc
        case 0x1C:
            return word(0x2B, 0x1C);  // Ctrl-backslash
        case 0x1D:
            return word(0x1B, 0x1D);  // Ctrl-]
        case 0x1E:
            return word(0x07, 0x1E);  // Ctrl-^ (Ctrl-6)
        case 0x1F:
            return word(0x0C, 0x1F);  // Ctrl-_ (Ctrl-minus)
        default:
            break;
    }
    if (b >= 0x01 && b <= 0x1A) return word(SCAN['a' + b - 1], b);  // Ctrl-letter
    if (b < 0x80 && SCAN[b] != 0) return word(SCAN[b], b);
    return 0;
}

void KeyDecoder::feed(std::string_view bytes, uint64_t now_ns, std::vector<TermEvent>& out) {
    if (bytes.empty()) return;
    if (held_.empty()) held_since_ = now_ns;
    held_.append(bytes);
    decode(false, out);
    if (!held_.empty() && held_.size() <= bytes.size()) held_since_ = now_ns;
}

void KeyDecoder::expire(uint64_t now_ns, std::vector<TermEvent>& out) {
    if (held_.empty() || now_ns < deadline()) return;
    decode(true, out);
}

uint64_t KeyDecoder::deadline() const {
    return held_.empty() ? UINT64_MAX : held_since_ + options_.esc_timeout_ns;
}

void KeyDecoder::decode(bool force, std::vector<TermEvent>& out) {
    size_t i = 0;
    while (i < held_.size()) {
        size_t used = decode_one(i, force, out);
        if (used == 0) break;
        i += used;
    }
    held_.erase(0, i);
}

bool KeyDecoder::terminal_key(size_t i, size_t n, std::vector<TermEvent>& out) const {
    for (const KeySequence& k : options_.terminal_keys) {
        if (k.bios != 0 && k.bytes.size() == n && held_.compare(i, n, k.bytes) == 0) {
            out.push_back(TermEvent::key(k.bios, k.mods));
            return true;
        }
    }
    return false;
}

void KeyDecoder::other_key(int ch, int bits, std::vector<TermEvent>& out) const {
    uint16_t w = 0;
    if (ch == 0x0D)
        w = (bits & 4) ? word(0x1C, 0x0A) : (bits & 2) ? word(0x1C, 0) : word(0x1C, 0x0D);
    else if (ch == 0x09)
        w = (bits & 4) ? word(0x94, 0) : (bits & 2) ? word(0xA5, 0) : (bits & 1) ? word(0x0F, 0) : word(0x0F, 0x09);
    else if (ch == 0x1B)
        w = word(0x01, ESC);
    else if (ch == 0x7F || ch == 0x08)
        w = (bits & 2) ? word(0x0E, 0) : (bits & 4) ? word(0x0E, 0x7F) : word(0x0E, 0x08);
    else if (ch < 0x80 && (bits & 2))
        w = alt_word(static_cast<uint8_t>(ch));
    else if (ch < 0x80 && (bits & 4) && ch >= '@') {
        if ((ch & 0x1F) == CTRL_C) {
            out.push_back(TermEvent::brk());
            return;
        }
        w = byte_key(static_cast<uint8_t>(ch & 0x1F));
    } else if (ch > 0 && ch < 0x80) {
        // With Shift the key's other character (the protocol reports the key).
        if (bits & 1)
            ch = static_cast<uint8_t>(pc_keys::shifted_of(static_cast<char>(ch)));
        w = byte_key(static_cast<uint8_t>(ch));
    }
    else if (ch >= 0x80 && ch < 0xE000 && !(bits & 6) && options_.to_cp437) {
        int code = options_.to_cp437(static_cast<char32_t>(ch));
        if (code > 0) w = static_cast<uint16_t>(code & 0xFF);
    }
    if (w) out.push_back(TermEvent::key(w));
}

size_t KeyDecoder::decode_one(size_t i, bool force, std::vector<TermEvent>& out) {
    auto b = static_cast<uint8_t>(held_[i]);
    if (b == ESC) {
        const size_t before = out.size();
        const size_t used = decode_escape(i, force, out);
        if (used > 1 && out.size() == before) terminal_key(i, used, out);
        return used;
    }
    if (b == CTRL_C) {
        out.push_back(TermEvent::brk());
        return 1;
    }
    if (b >= 0x80) {
        if (options_.utf8) return decode_utf8(i, force, out);
        int code = options_.to_cp437 ? options_.to_cp437(b) : -1;
        if (code > 0) out.push_back(TermEvent::key(static_cast<uint16_t>(code & 0xFF)));
        return 1;
    }
    if (uint16_t w = byte_key(b)) out.push_back(TermEvent::key(w));
    return 1;
}

size_t KeyDecoder::decode_escape(size_t i, bool force, std::vector<TermEvent>& out) {
    if (i + 1 >= held_.size()) {
        if (!force) return 0;
        out.push_back(TermEvent::key(word(0x01, ESC)));
        return 1;
    }
    auto next = static_cast<uint8_t>(held_[i + 1]);
    if (next == '[') return decode_csi(i, force, out);
    if (next == 'O') return decode_ss3(i, force, out);
    if (next == ']' && colour_answers_) return decode_colour_answer(i, force, out);
    if (next == ESC && i + 2 >= held_.size() && !force) return 0;  // perhaps Alt and a sequence
    if (next == ESC && i + 2 < held_.size() && (held_[i + 2] == '[' || held_[i + 2] == 'O')) {
        // Esc before a key's sequence: that key with Alt (rxvt, the linux
        // console), when the sequence is a named key's.
        std::vector<TermEvent> inner;
        const size_t used = decode_one(i + 1, force, inner);
        if (used == 0) return 0;
        if (used > 2 && inner.size() == 1 && inner[0].kind == TermEvent::Kind::KEY) {
            if (uint16_t alt = with_alt(inner[0].bios)) {
                out.push_back(TermEvent::key(alt, static_cast<uint8_t>(inner[0].mods | 2)));
                return used + 1;
            }
        }
    }
    uint16_t alt = 0;
    if (next == 0x7F || next == options_.erase)
        alt = word(0x0E, 0);  // Alt-Backspace
    else if (next == 0x0D)
        alt = word(0x1C, 0);  // Alt-Enter
    else if (next == 0x09)
        alt = word(0xA5, 0);  // Alt-Tab
    else if (next >= 0x20 && next < 0x7F)
        alt = alt_word(next);
    if (alt == 0) {
        // Esc followed by a key that has no Alt form: two keys.
        out.push_back(TermEvent::key(word(0x01, ESC)));
        return 1;
    }
    out.push_back(TermEvent::key(alt));
    return 2;
}

size_t KeyDecoder::decode_colour_answer(size_t i, bool force, std::vector<TermEvent>& out) {
    // "Esc ] 4 ; number ; colour", ended by BEL or ST (Esc \).
    auto typed = [&] {
        out.push_back(TermEvent::key(alt_word(']')));
        return size_t{2};
    };
    auto more = [&] { return force ? typed() : size_t{0}; };
    static constexpr char LEAD[] = "\033]4;";
    size_t j = i;
    for (size_t k = 0; k + 1 < sizeof LEAD; ++k, ++j) {
        if (j >= held_.size()) return more();
        if (held_[j] != LEAD[k]) return typed();
    }
    int number = 0;
    const size_t digits = j;
    while (j < held_.size() && held_[j] >= '0' && held_[j] <= '9' && j - digits < 3)
        number = number * 10 + (held_[j++] - '0');
    if (j >= held_.size()) return more();
    if (j == digits || held_[j] != ';') return typed();
    const size_t colour = ++j;
    for (;; ++j) {
        if (j - i > MAX_SEQUENCE) return typed();
        if (j >= held_.size()) return more();
        const auto b = static_cast<uint8_t>(held_[j]);
        if (b == 0x07) break;
        if (b == ESC) {
            if (j + 1 >= held_.size()) return more();
            if (held_[j + 1] != '\\') return typed();
            break;
        }
        if (b < 0x20 || b >= 0x7F) return typed();
    }
    Rgb rgb;
    const bool understood =
        parse_colour_answer(std::string_view(held_).substr(colour, j - colour), rgb);
    out.push_back(TermEvent::colour_reply(number, understood ? rgb.r << 16 | rgb.g << 8 | rgb.b : -1));
    return j + (held_[j] == ESC ? 2 : 1) - i;
}

size_t KeyDecoder::decode_csi(size_t i, bool force, std::vector<TermEvent>& out) {
    const size_t start = i + 2;
    // Not a sequence after all: the Esc and '[' typed as Alt-[.
    auto not_a_sequence = [&] {
        out.push_back(TermEvent::key(alt_word('[')));
        return size_t{2};
    };
    if (start >= held_.size()) return force ? not_a_sequence() : 0;

    // The linux console's F1-F5: ESC [ [ A .. E.
    if (held_[start] == '[') {
        if (start + 1 >= held_.size()) return force ? not_a_sequence() : 0;
        char f = held_[start + 1];
        if (f >= 'A' && f <= 'E')
            out.push_back(TermEvent::key(named_word(static_cast<Named>(F1 + (f - 'A')), 1)));
        return 4;
    }
    // X10 mouse: ESC [ M and three bytes, each value + 32.
    if (held_[start] == 'M') {
        if (start + 3 >= held_.size()) return force ? not_a_sequence() : 0;
        auto at = [&](size_t k) { return static_cast<uint8_t>(held_[start + k]) - 32; };
        mouse_report(at(1), at(2), at(3), false, false, out);
        return 6;
    }

    size_t j = start;
    while (j < held_.size() && is_param(static_cast<uint8_t>(held_[j]))) ++j;
    // rxvt ends a shifted key with '$' (an intermediate byte elsewhere).
    const bool rxvt_shift = j < held_.size() && held_[j] == '$' && j > start &&
                            held_[start] >= '0' && held_[start] <= '9';
    while (!rxvt_shift && j < held_.size() && is_intermediate(static_cast<uint8_t>(held_[j]))) ++j;
    if (j >= held_.size()) {
        if (j - i > MAX_SEQUENCE) return not_a_sequence();
        return force ? not_a_sequence() : 0;
    }
    auto final_byte = static_cast<uint8_t>(held_[j]);
    if (!rxvt_shift && !is_final(final_byte)) return not_a_sequence();
    const size_t used = j + 1 - i;
    Params p = parse_params(std::string_view(held_).substr(start, j - start));
    int modifier = p.count >= 2 ? p.v[1] : 1;

    if (p.prefix == '<') {
        if ((final_byte == 'M' || final_byte == 'm') && p.count >= 3)
            mouse_report(p.v[0], p.v[1], p.v[2], true, final_byte == 'm', out);
        return used;
    }
    if (p.prefix == '?' && (final_byte == 'u' || final_byte == 'c')) {
        out.push_back(TermEvent::reply(static_cast<char>(final_byte)));
        return used;
    }
    if (p.prefix != 0) return used;  // other replies to queries: not keys

    int named = -1;
    if (final_byte == 'u') {
        // The keyboard protocol: ESC [ code ; modifier u
        const int bits = modifier > 1 ? modifier - 1 : 0;
        if (p.v[0] == 57427) {  // the keypad's middle key
            if (uint16_t w = named_word(KEYPAD5, modifier)) out.push_back(TermEvent::key(w));
        } else if (p.v[0] > 0 && p.v[0] < 57344)
            other_key(p.v[0], bits, out);
        return used;
    }
    if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
        // xterm's "modifyOtherKeys": ESC [ 27 ; modifier ; character ~
        if (final_byte == '~' && p.v[0] == 27 && p.count >= 3) {
            other_key(p.v[2], modifier > 1 ? modifier - 1 : 0, out);
            return used;
        }
        // rxvt's endings: '$' Shift, '^' Ctrl, '@' Ctrl-Shift.
        if (final_byte == '$') modifier = 2;
        if (final_byte == '^') modifier = 5;
        if (final_byte == '@') modifier = 6;
        named = tilde_key(p.v[0]);
    } else if (final_byte == 'Z') {
        out.push_back(TermEvent::key(word(0x0F, 0)));  // Shift-Tab
        return used;
    } else {
        named = letter_key(final_byte);
    }
    if (named >= 0)
        if (uint16_t w = named_word(static_cast<Named>(named), modifier))
            out.push_back(TermEvent::key(w, modifier_bits(modifier)));
    return used;
}

size_t KeyDecoder::decode_ss3(size_t i, bool force, std::vector<TermEvent>& out) {
    size_t j = i + 2;
    int modifier = 0;
    // Digits past the longest sequence are not counted: they end it anyway.
    while (j < held_.size() && j - i <= 6 && held_[j] >= '0' && held_[j] <= '9')
        modifier = modifier * 10 + (held_[j++] - '0');
    if (j >= held_.size() || j - i > 6) {
        if (!force && j - i <= 6) return 0;
        out.push_back(TermEvent::key(alt_word('O')));
        return 2;
    }
    auto final_byte = static_cast<uint8_t>(held_[j]);
    if (final_byte == 'M') {
        out.push_back(TermEvent::key(word(0x1C, 0x0D)));  // keypad Enter
    } else if (int named = letter_key(final_byte); named >= 0) {
        modifier = modifier ? modifier : 1;
        // A chord with no BIOS word (Alt with the keypad's middle key) is no key.
        if (uint16_t w = named_word(static_cast<Named>(named), modifier))
            out.push_back(TermEvent::key(w, modifier_bits(modifier)));
    }
    return j + 1 - i;
}

size_t KeyDecoder::decode_utf8(size_t i, bool force, std::vector<TermEvent>& out) {
    auto b = static_cast<uint8_t>(held_[i]);
    size_t len = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (b >= 0xF8) len = 0;
    if (len == 0) return 1;  // not a lead byte
    char32_t c = b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if (i + k >= held_.size()) return force ? 1 : 0;
        auto cb = static_cast<uint8_t>(held_[i + k]);
        if ((cb & 0xC0) != 0x80) return k;  // broken sequence: drop what came before
        c = c << 6 | (cb & 0x3F);
    }
    int code = options_.to_cp437 ? options_.to_cp437(c) : -1;
    if (code > 0) out.push_back(TermEvent::key(static_cast<uint16_t>(code & 0xFF)));
    return len;
}

std::string describe(const TermEvent& e) {
    char text[64];
    static const char* const names[] = {"left", "right", "middle", "all"};
    switch (e.kind) {
        case TermEvent::Kind::KEY:
            std::snprintf(text, sizeof text, "key %04Xh", e.bios);
            break;
        case TermEvent::Kind::BREAK:
            std::snprintf(text, sizeof text, "break");
            break;
        case TermEvent::Kind::REPLY:
            if (e.bios == ']')
                std::snprintf(text, sizeof text, "colour %d #%06X", e.row, e.col);
            else
                std::snprintf(text, sizeof text, "reply %c", static_cast<char>(e.bios));
            break;
        case TermEvent::Kind::WHEEL: {
            static const char* const ways[] = {"up", "down", "left", "right"};
            std::snprintf(text, sizeof text, "wheel %d,%d %s%s", e.row, e.col, ways[e.button & 3],
                          e.mods & 6 ? " with Alt or Ctrl" : "");
            break;
        }
        case TermEvent::Kind::MOUSE:
            if (e.button < 0)
                std::snprintf(text, sizeof text, "mouse %d,%d move", e.row, e.col);
            else
                std::snprintf(text, sizeof text, "mouse %d,%d %s %s", e.row, e.col,
                              names[e.button & 3], e.down ? "down" : "up");
            break;
    }
    return text;
}

}  // namespace vyx::host
