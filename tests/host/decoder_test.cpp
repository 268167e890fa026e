// The terminal's input decoder: every key as terminals send it becomes the
// BIOS word of a PC keyboard; sequences split across reads, the lone-Esc
// timeout, mouse reports and noise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminfo.h"
#include "tests/terminal/key_table.h"

namespace vyx::host {
namespace {

constexpr uint64_t MS = 1'000'000;

TermEvent with_mods(TermEvent e, uint8_t mods) {
    e.mods = mods;
    return e;
}

std::string show(const std::vector<TermEvent>& events) {
    std::string s;
    for (const TermEvent& e : events) s += (s.empty() ? "" : ", ") + describe(e);
    return s.empty() ? "(nothing)" : s;
}

std::string printable(const std::string& bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F)
            s += static_cast<char>(c);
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

TEST(KeyDecoder, EveryKeyGivesItsBiosWord) {
    for (const testing::KeyCase& c : testing::KEY_TABLE) {
        std::vector<TermEvent> got = decode_all(c.bytes);
        std::vector<TermEvent> want{TermEvent::key(c.bios)};
        EXPECT_EQ(show(got), show(want)) << c.name << " sent as " << printable(c.bytes);
    }
}

// A key whose bytes come in two reads decodes the same; cutting at every
// point of every sequence must not change the result.
TEST(KeyDecoder, SequencesSplitAcrossReads) {
    for (const testing::KeyCase& c : testing::KEY_TABLE) {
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

// Every terminal type's keys: the xterm table's keys arrive under each, and
// so do the keys that type sends its own way, from its terminfo entry (the
// entries come with every Debian, in ncurses-base), whole or cut in two.
TEST(KeyDecoder, EveryKeyOfEachTerminalType) {
    for (const char* term : testing::TERMINAL_TYPES) {
        SCOPED_TRACE(term);
        KeyDecoder::Options options;
        options.terminal_keys = terminfo::key_sequences_of(term);
        ASSERT_FALSE(options.terminal_keys.empty())
            << "no terminfo entry for " << term << " (package ncurses-base)";
        for (const testing::KeyCase& c : testing::KEY_TABLE)
            EXPECT_EQ(show(decode_all(c.bytes, options)), show({TermEvent::key(c.bios)}))
                << c.name << " sent as " << printable(c.bytes);
        int own = 0;
        for (const testing::TerminalKeyCase& c : testing::TERMINAL_KEY_TABLE) {
            if (std::string(c.term) != term) continue;
            ++own;
            EXPECT_EQ(show(decode_all(c.bytes, options)), show({TermEvent::key(c.bios)}))
                << c.name << " sent as " << printable(c.bytes);
            for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
                KeyDecoder d(options);
                std::vector<TermEvent> out;
                d.feed(c.bytes.substr(0, cut), 0, out);
                d.feed(c.bytes.substr(cut), KeyDecoder::ESC_TIMEOUT_NS / 2, out);
                d.expire(KeyDecoder::ESC_TIMEOUT_NS * 2, out);
                EXPECT_EQ(show(out), show({TermEvent::key(c.bios)}))
                    << c.name << " cut after " << cut << " bytes";
            }
        }
        EXPECT_GT(own, 0);
    }
}

// The same bytes are different keys, or none, as the terminal type says.
TEST(KeyDecoder, TerminfoDecidesWhatTheDecoderDoesNotKnow) {
    struct Case {
        const char* term;  // "" for no terminfo table
        std::string bytes;
        std::vector<TermEvent> want;
    };
    const Case cases[] = {
        {"", "\x1b[25~", {}},
        {"xterm-256color", "\x1b[25~", {}},
        {"linux", "\x1b[25~", {TermEvent::key(0x5600, 1)}},
        {"rxvt-unicode", "\x1b[25~", {TermEvent::key(0x5600, 1)}},
        {"", "\x1bOu", {}},
        {"rxvt-unicode", "\x1bOu", {TermEvent::key(0x4C00)}},
        {"", "\x1b[G", {}},
        {"linux", "\x1b[G", {TermEvent::key(0x4C00)}},
        {"", "\x1b[a", {}},
        {"rxvt-unicode", "\x1b[a", {TermEvent::key(0x4800, 1)}},
        // Known by the decoder itself, whatever terminfo says: the linux
        // entry's Shift-Tab (Esc Tab) stays Alt-Tab.
        {"linux", "\x1b\t", {TermEvent::key(0xA500)}},
    };
    for (const Case& c : cases) {
        KeyDecoder::Options options;
        if (*c.term) options.terminal_keys = terminfo::key_sequences_of(c.term);
        EXPECT_EQ(show(decode_all(c.bytes, options)), show(c.want))
            << (*c.term ? c.term : "no terminfo") << ": " << printable(c.bytes);
        // The modifiers come along, for the view's Shift-arrow chord.
        std::vector<TermEvent> got = decode_all(c.bytes, options);
        if (got.size() == 1 && c.want.size() == 1) {
            EXPECT_EQ(got[0].mods, c.want[0].mods) << printable(c.bytes);
        }
    }
    EXPECT_TRUE(terminfo::key_sequences_of("no-such-terminal-type").empty());
}

// The table of terminfo keys the host reads at start is, name by name and
// in order, what reading each name back gives, in both ways of counting the
// function keys past F12.
TEST(KeyDecoder, TerminfoKeyTableIsEachNameReadBack) {
    for (bool f11 : {false, true}) {
        std::vector<std::string> want;
        for (const std::string& name : terminfo_key_names()) {
            uint8_t mods = 0xFF;
            if (uint16_t w = terminfo_key_word(name, f11, &mods))
                want.push_back(name + " " + std::to_string(w) + " " + std::to_string(mods));
        }
        std::vector<std::string> got;
        for (const TerminfoKey& k : terminfo_keys(f11))
            got.push_back(std::string(k.name) + " " + std::to_string(k.word) + " " + std::to_string(k.mods));
        EXPECT_EQ(got, want) << (f11 ? "F11 as Shift-F1" : "F13 as Shift-F1");
        EXPECT_GT(want.size(), 100u);
    }
}

// The terminal's keys read from its table in one walk are, key by key and
// in order, what asking terminfo for each name gives, for every terminal
// type at hand (their extended names too: the modified arrows and keys).
TEST(KeyDecoder, TerminfoKeysWalkedAreTheKeysAskedForByName) {
    std::vector<std::string> types(std::begin(testing::TERMINAL_TYPES), std::end(testing::TERMINAL_TYPES));
    for (const char* more : {"xterm", "xterm-256color", "rxvt-unicode-256color", "tmux-256color",
                             "screen-256color", "linux", "vt220", "Eterm", "cygwin", "dumb"})
        types.push_back(more);
    auto text = [](const std::vector<KeySequence>& keys) {
        std::vector<std::string> out;
        for (const KeySequence& k : keys)
            out.push_back(printable(k.bytes) + " " + std::to_string(k.bios) + " " + std::to_string(k.mods));
        return out;
    };
    size_t modified = 0;
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        const std::vector<KeySequence> walked = terminfo::key_sequences_of(type);
        const std::vector<KeySequence> asked = terminfo::key_sequences_by_name_of(type);
        EXPECT_EQ(text(walked), text(asked));
        for (const KeySequence& k : walked) modified += k.mods != 0;
    }
    // The extended names were read: xterm's Shift, Alt and Ctrl arrows.
    EXPECT_GT(modified, 20u);
}

// A colour template filled in without terminfo's expansion gives what the
// expansion gives, for every colour number: the templates the terminal
// types at hand use, and some it must leave to terminfo.
TEST(Terminfo, ColourTemplatesFilledInAsTerminfoFillsThem) {
    const char* const templates[] = {
        "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
        "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
        "\033[3%p1%dm", "\033[4%p1%dm", "\033[38;5;%p1%dm", "\033[48;5;%p1%dm",
        "\033[3%p1%d;1m$<2>", "%p1%d",
        // Left to terminfo: other operations, a second use, an escaped percent.
        "\033[%p1%{30}%+%dm", "\033[3%p1%d;%p1%dm", "\033[3%p1%d%%m", "\033[%?%p1%{8}%<%t3%p1%dm",
    };
    for (const char* t : templates)
        for (int v : {0, 1, 7, 8, 9, 15, 16, 17, 100, 231, 232, 255, 256, 300, 1000, 65535})
            EXPECT_EQ(printable(terminfo::with_parameter(t, v)),
                      printable(terminfo::with_parameter_by_tiparm(t, v)))
                << printable(t) << " with " << v;
    EXPECT_EQ(terminfo::with_parameter(templates[0], 9), "\033[91m");
    EXPECT_EQ(terminfo::with_parameter(templates[1], 200), "\033[48;5;200m");
    EXPECT_EQ(terminfo::with_parameter("", 3), "");
}

// The keyboard protocol (CSI u) and xterm's modifyOtherKeys: every chord its
// own sequence, Esc too.
TEST(KeyDecoder, KeyboardProtocols) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<TermEvent> want;
    };
    const Case cases[] = {
        {"Esc", "\x1b[27u", {TermEvent::key(0x011B)}},
        {"Ctrl-a", "\x1b[97;5u", {TermEvent::key(0x1E01)}},
        {"Ctrl-c ends the program", "\x1b[99;5u", {TermEvent::brk()}},
        {"Ctrl-c in modifyOtherKeys", "\x1b[27;5;99~", {TermEvent::brk()}},
        {"Alt-x", "\x1b[120;3u", {TermEvent::key(0x2D00)}},
        {"Alt-1", "\x1b[49;3u", {TermEvent::key(0x7800)}},
        {"Shift-a", "\x1b[97;2u", {TermEvent::key(0x1E41)}},
        {"Shift-1", "\x1b[49;2u", {TermEvent::key(0x0221)}},
        {"Ctrl-Enter", "\x1b[13;5u", {TermEvent::key(0x1C0A)}},
        {"Alt-Enter", "\x1b[13;3u", {TermEvent::key(0x1C00)}},
        {"Shift-Tab", "\x1b[9;2u", {TermEvent::key(0x0F00)}},
        {"Ctrl-Tab", "\x1b[9;5u", {TermEvent::key(0x9400)}},
        {"Alt-Backspace", "\x1b[127;3u", {TermEvent::key(0x0E00)}},
        {"with Caps Lock on", "\x1b[97;69u", {TermEvent::key(0x1E01)}},
        {"alternate keys reported", "\x1b[97:65;2u", {TermEvent::key(0x1E41)}},
        {"keypad 5", "\x1b[57427u", {TermEvent::key(0x4C00)}},
        {"Alt-keypad 5 is no key", "\x1b[57427;3u", {}},
        {"F3", "\x1b[13~", {TermEvent::key(0x3D00)}},
        {"Ctrl-F1", "\x1b[1;5P", {TermEvent::key(0x5E00, 4)}},
        {"a private-use key: nothing", "\x1b[57441;2u", {}},
        {"Shift-Tab in modifyOtherKeys", "\x1b[27;2;9~", {TermEvent::key(0x0F00)}},
        {"Alt-Tab in modifyOtherKeys", "\x1b[27;3;9~", {TermEvent::key(0xA500)}},
    };
    for (const Case& c : cases) EXPECT_EQ(show(decode_all(c.bytes)), show(c.want)) << c.name;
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

// An Esc that waits for the rest of a sequence, and the terminal's answer
// arriving before its timeout: the Esc is taken at once, neither lost nor
// made Alt of the answer.
TEST(KeyDecoder, AnAnswerArrivingAfterALoneEscEndsItsWait) {
    KeyDecoder d;
    std::vector<TermEvent> out;
    d.feed("\x1b", 0, out);
    EXPECT_TRUE(out.empty());
    d.feed("\x1b[?1u\x1b[?62c", 5 * MS, out);
    EXPECT_EQ(show(out), show({TermEvent::key(0x011B), TermEvent::reply('u'), TermEvent::reply('c')}));
    EXPECT_FALSE(d.pending());
}

// The terminal's answers about its colours (OSC 4), read while they are
// asked for; anything that turns out not to be one is the keys typed, as
// they were read before.
TEST(KeyDecoder, ColourAnswersWhileTheColoursAreAskedFor) {
    auto expecting = [](const std::vector<std::pair<std::string, uint64_t>>& reads) {
        KeyDecoder d;
        d.expect_colour_answers(true);
        std::vector<TermEvent> out;
        uint64_t last = 0;
        for (const auto& [bytes, at] : reads) d.feed(bytes, last = at, out);
        d.expire(last + KeyDecoder::ESC_TIMEOUT_NS, out);
        EXPECT_FALSE(d.pending());
        return out;
    };
    auto plus = [](std::vector<TermEvent> a, const std::vector<TermEvent>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<TermEvent> alt_bracket = decode_all("\x1b]");  // the keys as typed
    ASSERT_EQ(alt_bracket.size(), 1u);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, uint64_t>> reads;
        std::vector<TermEvent> want;
    };
    const Case cases[] = {
        {"16 bits a component, ended by BEL", {{"\x1b]4;1;rgb:aaaa/0000/0000\x07", 0}},
         {TermEvent::colour_reply(1, 0xAA0000)}},
        {"8 bits, ended by ST", {{"\x1b]4;12;rgb:55/55/ff\x1b\\", 0}},
         {TermEvent::colour_reply(12, 0x5555FF)}},
        {"4 and 12 bits", {{"\x1b]4;3;rgb:f/8/0\x07\x1b]4;7;rgb:AAA/aaa/555\x07", 0}},
         {TermEvent::colour_reply(3, 0xFF8800), TermEvent::colour_reply(7, 0xAAAA55)}},
        {"a colour not understood", {{"\x1b]4;0;cmyk:0/0/0/0\x07", 0}},
         {TermEvent::colour_reply(0, -1)}},
        {"answers, then the attributes", {{"\x1b]4;5;rgb:aa/00/aa\x07\x1b[?62c", 0}},
         {TermEvent::colour_reply(5, 0xAA00AA), TermEvent::reply('c')}},
        {"split across reads", {{"\x1b]4;1", 0}, {"5;rgb:ff", 1 * MS}, {"ff/ffff/ffff\x1b", 2 * MS}, {"\\x", 3 * MS}},
         {TermEvent::colour_reply(15, 0xFFFFFF), decode_all("x")[0]}},
        {"Alt-] and a letter", {{"\x1b]x", 0}}, plus(alt_bracket, decode_all("x"))},
        {"Alt-] alone, after the Esc timeout", {{"\x1b]", 0}}, alt_bracket},
        {"Alt-], 4 and a letter", {{"\x1b]4x", 0}}, plus(alt_bracket, decode_all("4x"))},
        {"a control character inside", {{"\x1b]4;1;rgb:\x01", 0}},
         plus(alt_bracket, decode_all("4;1;rgb:\x01"))},
        {"never ended", {{"\x1b]4;2;rgb:00/aa", 0}}, plus(alt_bracket, decode_all("4;2;rgb:00/aa"))},
    };
    for (const Case& c : cases) EXPECT_EQ(show(expecting(c.reads)), show(c.want)) << c.name;

    // Not asked for: Esc ] is Alt-] at once, as it always was.
    KeyDecoder d;
    std::vector<TermEvent> out;
    d.feed("\x1b]", 0, out);
    EXPECT_EQ(show(out), show(alt_bracket));
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, RunsOfKeysAndOddInput) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<TermEvent> want;
    };
    const Case cases[] = {
        {"typed word",
         "Hi\r",
         {TermEvent::key(0x2348), TermEvent::key(0x1769), TermEvent::key(0x1C0D)}},
        {"arrow then letter", "\x1b[Bx", {TermEvent::key(0x5000), TermEvent::key(0x2D78)}},
        {"two Esc", "\x1b\x1b", {TermEvent::key(0x011B), TermEvent::key(0x011B)}},
        {"Esc then Ctrl-A", "\x1b\x01", {TermEvent::key(0x011B), TermEvent::key(0x1E01)}},
        {"Esc [ alone is Alt-[", "\x1b[", {TermEvent::key(0x1A00)}},
        {"Esc O alone is Alt-O", "\x1bO", {TermEvent::key(0x1800)}},
        {"Ctrl-C is the break",
         "a\x03"
         "b",
         {TermEvent::key(0x1E61), TermEvent::brk(), TermEvent::key(0x3062)}},
        {"unknown CSI dropped", "\x1b[99~q", {TermEvent::key(0x1071)}},
        {"device attributes: a reply", "\x1b[?1;2c", {TermEvent::reply('c')}},
        {"keyboard protocol flags: a reply", "\x1b[?1u", {TermEvent::reply('u')}},
        // The answers to the start's question come among the keys, at any
        // moment: an Esc typed just before them is still the Esc key.
        {"Esc, then the answers",
         "\x1b\x1b[?1u\x1b[?62;22c",
         {TermEvent::key(0x011B), TermEvent::reply('u'), TermEvent::reply('c')}},
        {"the answers between two keys",
         "a\x1b[?0u\x1b[?62c\x1b[98;5u",
         {TermEvent::key(0x1E61), TermEvent::reply('u'), TermEvent::reply('c'), TermEvent::key(0x3002)}},
        {"other replies dropped", "\x1b[?1;2$y\x1b[>0;95;0c", {}},
        {"focus report dropped", "\x1b[I\x1b[O", {}},
        {"Alt-keypad 5 is no key, in each form",
         "\x1bO3E\x1b[1;3E\x1b[57427;3u"
         "a",
         {TermEvent::key(0x1E61)}},
        {"paste markers dropped",
         "\x1b[200~ab\x1b[201~",
         {TermEvent::key(0x1E61), TermEvent::key(0x3062)}},
        {"control byte inside CSI",
         std::string("\x1b[1\x01", 4),
         {TermEvent::key(0x1A00), TermEvent::key(0x0231), TermEvent::key(0x1E01)}},
        {"UTF-8 without a code page 437 map", "\xc3\xa9", {}},
        {"stray continuation byte",
         "\x80"
         "a",
         {TermEvent::key(0x1E61)}},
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
        {"SGR wheel up", "\x1b[<64;3;4M", {TermEvent::wheel(3, 2, TermEvent::WHEEL_UP)}},
        {"SGR wheel down", "\x1b[<65;3;4M", {TermEvent::wheel(3, 2, TermEvent::WHEEL_DOWN)}},
        {"SGR wheel left", "\x1b[<66;3;4M", {TermEvent::wheel(3, 2, TermEvent::WHEEL_LEFT)}},
        {"SGR wheel right", "\x1b[<67;3;4M", {TermEvent::wheel(3, 2, TermEvent::WHEEL_RIGHT)}},
        {"SGR Shift-wheel goes sideways", "\x1b[<69;3;4M",
         {with_mods(TermEvent::wheel(3, 2, TermEvent::WHEEL_RIGHT), 1)}},
        {"SGR wheel with Ctrl", "\x1b[<80;3;4M",
         {with_mods(TermEvent::wheel(3, 2, TermEvent::WHEEL_UP), 4)}},
        {"SGR wheel with Alt", "\x1b[<73;3;4M",
         {with_mods(TermEvent::wheel(3, 2, TermEvent::WHEEL_DOWN), 2)}},
        {"SGR wheel release means nothing", "\x1b[<65;3;4m", {}},
        {"SGR wheel while dragging", "\x1b[<97;3;4M", {TermEvent::wheel(3, 2, TermEvent::WHEEL_DOWN)}},
        {"X10 wheel down", "\x1b[M\x61\x2a\x25", {TermEvent::wheel(4, 9, TermEvent::WHEEL_DOWN)}},
        {"SGR with Ctrl held", "\x1b[<16;3;4M", {TermEvent::mouse(3, 2, 0, true)}},
        {"SGR wide screen", "\x1b[<0;300;120M", {TermEvent::mouse(119, 299, 0, true)}},
        {"click in one read",
         "\x1b[<0;2;3M\x1b[<0;2;3m",
         {TermEvent::mouse(2, 1, 0, true), TermEvent::mouse(2, 1, 0, false)}},
        {"X10 press", "\x1b[M\x20\x2a\x25", {TermEvent::mouse(4, 9, 0, true)}},
        {"X10 release",
         "\x1b[M\x23\x2a\x25",
         {TermEvent::mouse(4, 9, TermEvent::ALL_BUTTONS, false)}},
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
