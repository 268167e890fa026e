// The terminal's input decoder: every key as terminals send it becomes the
// BIOS word of a PC keyboard; sequences split across reads, the lone-Esc
// timeout, mouse reports and noise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace vyx::host {
namespace {

constexpr uint64_t MS = 1'000'000;

std::string show(const std::vector<TermEvent>& events) {
    std::string s;
    for (const TermEvent& e : events) s += (s.empty() ? "" : ", ") + describe(e);
    return s.empty() ? "(nothing)" : s;
}

std::string printable(const std::string& bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) s += static_cast<char>(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            s += hex;
        }
    }
    return s;
}

// Feeds the bytes at time 0, then lets the Esc timeout pass.
std::vector<TermEvent> decode_all(const std::string& bytes, KeyDecoder::Options options = {}) {
    KeyDecoder d(options);
    std::vector<TermEvent> out;
    d.feed(bytes, 0, out);
    d.expire(KeyDecoder::ESC_TIMEOUT_NS, out);
    EXPECT_FALSE(d.pending()) << printable(bytes);
    return out;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    uint16_t bios;
};

// Every key of the set, as an xterm-compatible terminal sends it.
const KeyCase KEY_TABLE[] = {
    // letters, digits, punctuation (US layout scan codes)
    {"a", "a", 0x1E61},          {"A", "A", 0x1E41},          {"z", "z", 0x2C7A},
    {"Q", "Q", 0x1051},          {"m", "m", 0x326D},          {"1", "1", 0x0231},
    {"0", "0", 0x0B30},          {"!", "!", 0x0221},          {"@", "@", 0x0340},
    {"(", "(", 0x0A28},          {")", ")", 0x0B29},          {"-", "-", 0x0C2D},
    {"_", "_", 0x0C5F},          {"=", "=", 0x0D3D},          {"+", "+", 0x0D2B},
    {"[", "[", 0x1A5B},          {"}", "}", 0x1B7D},          {";", ";", 0x273B},
    {":", ":", 0x273A},          {"'", "'", 0x2827},          {"\"", "\"", 0x2822},
    {"`", "`", 0x2960},          {"~", "~", 0x297E},          {"\\", "\\", 0x2B5C},
    {"|", "|", 0x2B7C},          {",", ",", 0x332C},          {"<", "<", 0x333C},
    {".", ".", 0x342E},          {"/", "/", 0x352F},          {"?", "?", 0x353F},
    {"space", " ", 0x3920},
    // Enter, Esc, Tab, Shift-Tab, Backspace
    {"Enter", "\r", 0x1C0D},     {"Ctrl-Enter", "\n", 0x1C0A}, {"Esc", "\x1b", 0x011B},
    {"Tab", "\t", 0x0F09},       {"Shift-Tab", "\x1b[Z", 0x0F00},
    {"Backspace", "\x7f", 0x0E08},
    // Ctrl combinations
    {"Ctrl-A", "\x01", 0x1E01},  {"Ctrl-B", "\x02", 0x3002},  {"Ctrl-D", "\x04", 0x2004},
    {"Ctrl-H", "\x08", 0x2308},  {"Ctrl-L", "\x0c", 0x260C},  {"Ctrl-Z", "\x1a", 0x2C1A},
    {"Ctrl-@", std::string(1, '\0'), 0x0300},                 {"Ctrl-\\", "\x1c", 0x2B1C},
    {"Ctrl-]", "\x1d", 0x1B1D},  {"Ctrl-^", "\x1e", 0x071E},  {"Ctrl-_", "\x1f", 0x0C1F},
    // Alt combinations (Esc prefix)
    {"Alt-a", "\x1b" "a", 0x1E00}, {"Alt-X", "\x1b" "X", 0x2D00}, {"Alt-1", "\x1b" "1", 0x7800},
    {"Alt-0", "\x1b" "0", 0x8100}, {"Alt--", "\x1b-", 0x8200},    {"Alt-=", "\x1b=", 0x8300},
    {"Alt-;", "\x1b;", 0x2700},    {"Alt-/", "\x1b/", 0x3500},    {"Alt-space", "\x1b ", 0x3920},
    {"Alt-Enter", "\x1b\r", 0x1C00}, {"Alt-Backspace", "\x1b\x7f", 0x0E00},
    {"Alt-Tab", "\x1b\t", 0xA500},
    // F1-F12: xterm, rxvt and the linux console
    {"F1", "\x1bOP", 0x3B00},    {"F2", "\x1bOQ", 0x3C00},    {"F3", "\x1bOR", 0x3D00},
    {"F4", "\x1bOS", 0x3E00},    {"F5", "\x1b[15~", 0x3F00},  {"F6", "\x1b[17~", 0x4000},
    {"F7", "\x1b[18~", 0x4100},  {"F8", "\x1b[19~", 0x4200},  {"F9", "\x1b[20~", 0x4300},
    {"F10", "\x1b[21~", 0x4400}, {"F11", "\x1b[23~", 0x8500}, {"F12", "\x1b[24~", 0x8600},
    {"F1 rxvt", "\x1b[11~", 0x3B00}, {"F4 rxvt", "\x1b[14~", 0x3E00},
    {"F1 linux", "\x1b[[A", 0x3B00}, {"F5 linux", "\x1b[[E", 0x3F00},
    {"Shift-F1", "\x1b[1;2P", 0x5400}, {"Ctrl-F2", "\x1b[1;5Q", 0x5F00},
    {"Alt-F4", "\x1b[1;3S", 0x6B00},   {"Shift-F5", "\x1b[15;2~", 0x5800},
    {"Ctrl-F10", "\x1b[21;5~", 0x6700}, {"Alt-F12", "\x1b[24;3~", 0x8C00},
    // cursor and editing keys, normal and application cursor modes
    {"Up", "\x1b[A", 0x4800},    {"Down", "\x1b[B", 0x5000},  {"Right", "\x1b[C", 0x4D00},
    {"Left", "\x1b[D", 0x4B00},  {"Up app", "\x1bOA", 0x4800}, {"Left app", "\x1bOD", 0x4B00},
    {"Home", "\x1b[H", 0x4700},  {"End", "\x1b[F", 0x4F00},   {"Home app", "\x1bOH", 0x4700},
    {"End app", "\x1bOF", 0x4F00}, {"Home vt", "\x1b[1~", 0x4700}, {"End vt", "\x1b[4~", 0x4F00},
    {"Home rxvt", "\x1b[7~", 0x4700}, {"End rxvt", "\x1b[8~", 0x4F00},
    {"Ins", "\x1b[2~", 0x5200},  {"Del", "\x1b[3~", 0x5300},  {"PgUp", "\x1b[5~", 0x4900},
    {"PgDn", "\x1b[6~", 0x5100},
    {"Ctrl-Left", "\x1b[1;5D", 0x7300}, {"Ctrl-Right", "\x1b[1;5C", 0x7400},
    {"Ctrl-Home", "\x1b[1;5H", 0x7700}, {"Ctrl-End", "\x1b[1;5F", 0x7500},
    {"Ctrl-PgUp", "\x1b[5;5~", 0x8400}, {"Ctrl-PgDn", "\x1b[6;5~", 0x7600},
    {"Alt-Up", "\x1b[1;3A", 0x9800},    {"Shift-Up", "\x1b[1;2A", 0x4800},
    {"Ctrl-Del", "\x1b[3;5~", 0x9300},
    {"keypad Enter", "\x1bOM", 0x1C0D},
    // xterm's modifyOtherKeys form
    {"Ctrl-Enter mok", "\x1b[27;5;13~", 0x1C0A}, {"Alt-b mok", "\x1b[27;3;98~", 0x3000},
};

TEST(KeyDecoder, EveryKeyGivesItsBiosWord) {
    for (const KeyCase& c : KEY_TABLE) {
        std::vector<TermEvent> got = decode_all(c.bytes);
        std::vector<TermEvent> want{TermEvent::key(c.bios)};
        EXPECT_EQ(show(got), show(want)) << c.name << " sent as " << printable(c.bytes);
    }
}

// A key whose bytes come in two reads decodes the same; cutting at every
// point of every sequence must not change the result.
TEST(KeyDecoder, SequencesSplitAcrossReads) {
    for (const KeyCase& c : KEY_TABLE) {
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            KeyDecoder d;
            std::vector<TermEvent> out;
            d.feed(c.bytes.substr(0, cut), 0, out);
            d.expire(KeyDecoder::ESC_TIMEOUT_NS / 2, out);
            d.feed(c.bytes.substr(cut), KeyDecoder::ESC_TIMEOUT_NS / 2, out);
            EXPECT_EQ(show(out), show({TermEvent::key(c.bios)}))
                << c.name << " cut after " << cut << " bytes";
        }
    }
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeoutOnly) {
    KeyDecoder d;
    std::vector<TermEvent> out;
    d.feed("\x1b", 10 * MS, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(d.deadline(), 10 * MS + KeyDecoder::ESC_TIMEOUT_NS);
    d.expire(10 * MS + KeyDecoder::ESC_TIMEOUT_NS - 1, out);
    EXPECT_TRUE(out.empty());
    d.expire(10 * MS + KeyDecoder::ESC_TIMEOUT_NS, out);
    EXPECT_EQ(show(out), show({TermEvent::key(0x011B)}));
    EXPECT_EQ(d.deadline(), UINT64_MAX);
    static_assert(KeyDecoder::ESC_TIMEOUT_NS < 50 * MS, "Esc must reach the program within 50 ms");
}

TEST(KeyDecoder, RunsOfKeysAndOddInput) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<TermEvent> want;
    };
    const Case cases[] = {
        {"typed word", "Hi\r", {TermEvent::key(0x2348), TermEvent::key(0x1769), TermEvent::key(0x1C0D)}},
        {"arrow then letter", "\x1b[Bx", {TermEvent::key(0x5000), TermEvent::key(0x2D78)}},
        {"two Esc", "\x1b\x1b", {TermEvent::key(0x011B), TermEvent::key(0x011B)}},
        {"Esc then Ctrl-A", "\x1b\x01", {TermEvent::key(0x011B), TermEvent::key(0x1E01)}},
        {"Esc [ alone is Alt-[", "\x1b[", {TermEvent::key(0x1A00)}},
        {"Esc O alone is Alt-O", "\x1bO", {TermEvent::key(0x1800)}},
        {"Ctrl-C is the break", "a\x03" "b", {TermEvent::key(0x1E61), TermEvent::brk(), TermEvent::key(0x3062)}},
        {"unknown CSI dropped", "\x1b[99~q", {TermEvent::key(0x1071)}},
        {"device reply dropped", "\x1b[?1;2c", {}},
        {"focus report dropped", "\x1b[I\x1b[O", {}},
        {"paste markers dropped", "\x1b[200~ab\x1b[201~", {TermEvent::key(0x1E61), TermEvent::key(0x3062)}},
        {"control byte inside CSI", std::string("\x1b[1\x01", 4), {TermEvent::key(0x1A00), TermEvent::key(0x0231), TermEvent::key(0x1E01)}},
        {"UTF-8 without a code page 437 map", "\xc3\xa9", {}},
        {"stray continuation byte", "\x80" "a", {TermEvent::key(0x1E61)}},
    };
    for (const Case& c : cases) EXPECT_EQ(show(decode_all(c.bytes)), show(c.want)) << c.name;
}

TEST(KeyDecoder, EraseCharacterAndNonAsciiCharacters) {
    KeyDecoder::Options caret_h;
    caret_h.erase = 0x08;
    EXPECT_EQ(show(decode_all("\x08", caret_h)), show({TermEvent::key(0x0E08)}));

    KeyDecoder::Options cp437;
    cp437.to_cp437 = [](char32_t c) { return c == U'é' ? 0x82 : c == U'£' ? 0x9C : -1; };
    EXPECT_EQ(show(decode_all("\xc3\xa9\xc2\xa3\xe2\x82\xac", cp437)),
              show({TermEvent::key(0x0082), TermEvent::key(0x009C)}));  // the euro sign has no code

    KeyDecoder::Options latin1 = cp437;
    latin1.utf8 = false;
    EXPECT_EQ(show(decode_all("\xe9", latin1)), show({TermEvent::key(0x0082)}));
}

TEST(KeyDecoder, MouseReports) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<TermEvent> want;
    };
    const Case cases[] = {
        {"SGR left press", "\x1b[<0;10;5M", {TermEvent::mouse(4, 9, 0, true)}},
        {"SGR left release", "\x1b[<0;10;5m", {TermEvent::mouse(4, 9, 0, false)}},
        {"SGR right press", "\x1b[<2;1;1M", {TermEvent::mouse(0, 0, 1, true)}},
        {"SGR middle press", "\x1b[<1;80;25M", {TermEvent::mouse(24, 79, 2, true)}},
        {"SGR motion", "\x1b[<35;40;12M", {TermEvent::mouse(11, 39, -1, false)}},
        {"SGR drag", "\x1b[<32;41;12M", {TermEvent::mouse(11, 40, -1, false)}},
        {"SGR wheel moves only", "\x1b[<64;3;4M", {TermEvent::mouse(3, 2, -1, false)}},
        {"SGR with Ctrl held", "\x1b[<16;3;4M", {TermEvent::mouse(3, 2, 0, true)}},
        {"SGR wide screen", "\x1b[<0;300;120M", {TermEvent::mouse(119, 299, 0, true)}},
        {"click in one read", "\x1b[<0;2;3M\x1b[<0;2;3m",
         {TermEvent::mouse(2, 1, 0, true), TermEvent::mouse(2, 1, 0, false)}},
        {"X10 press", "\x1b[M\x20\x2a\x25", {TermEvent::mouse(4, 9, 0, true)}},
        {"X10 release", "\x1b[M\x23\x2a\x25", {TermEvent::mouse(4, 9, TermEvent::ALL_BUTTONS, false)}},
        {"X10 motion", "\x1b[M\x43\x2a\x25", {TermEvent::mouse(4, 9, -1, false)}},
    };
    for (const Case& c : cases) EXPECT_EQ(show(decode_all(c.bytes)), show(c.want)) << c.name;
}

// Random bytes never crash the decoder, never leave it holding more than a
// sequence's worth, and a key sent after the noise and a timeout still works.
TEST(KeyDecoder, RandomNoiseRecovers) {
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<char>((seed >> 16) & 0xFF);
    };
    const char alphabet[] = "\x1b[O;<~0123456789MmABCDHPZ\x7f\r";
    for (int round = 0; round < 300; ++round) {
        KeyDecoder d;
        std::vector<TermEvent> out;
        std::string noise;
        for (int k = 0; k < 24; ++k) {
            char c = next();
            noise += (c & 1) ? alphabet[static_cast<unsigned char>(c) % (sizeof alphabet - 1)] : c;
        }
        uint64_t t = 0;
        for (size_t k = 0; k < noise.size(); k += 5, t += MS) d.feed(noise.substr(k, 5), t, out);
        d.expire(t + KeyDecoder::ESC_TIMEOUT_NS, out);
        ASSERT_FALSE(d.pending()) << printable(noise);
        out.clear();
        d.feed("\x1b[A", t + 2 * KeyDecoder::ESC_TIMEOUT_NS, out);
        ASSERT_EQ(show(out), show({TermEvent::key(0x4800)})) << "after " << printable(noise);
    }
}

}  // namespace
}  // namespace vyx::host
