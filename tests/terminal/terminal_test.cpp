// The terminal host in a real terminal emulator: the probe program runs in a
// tmux session; the pane's cells are compared with the emulated screen, keys
// and mouse reports are sent as a terminal sends them, and the terminal is
// checked after every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/headless.h"
#include "host/screen.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/view.h"
#include "tests/terminal/key_table.h"
#include "tests/terminal/pattern.h"
#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

// How the terminal should show one emulated cell: terminal colour numbers,
// or 24-bit colours where `fg_rgb` is set.
struct Look {
    char32_t glyph;
    int fg, bg;
    bool bold = false, underline = false, blink = false, reverse = false;
    int fg_rgb = -1, bg_rgb = -1;
    bool blank = false;  // no glyph shown
};

// The colours a terminal gets.
enum class Palette { EIGHT, SIXTEEN, INDEXED, DIRECT, MONO };

// A terminal without colour: the paper of each background colour, from
// black to light (normal, underlined, reversed and underlined, reversed).
enum Paper { PLAIN, RULED, DARK_REVERSE, REVERSE };
constexpr Paper PAPER[16] = {PLAIN,        RULED,        DARK_REVERSE, DARK_REVERSE,
                             RULED,        DARK_REVERSE, DARK_REVERSE, REVERSE,
                             DARK_REVERSE, DARK_REVERSE, REVERSE,      REVERSE,
                             DARK_REVERSE, REVERSE,      REVERSE,      REVERSE};

Look colour_look(uint16_t cell, bool blink_mode, Palette palette) {
    auto ch = static_cast<uint8_t>(cell), a = static_cast<uint8_t>(cell >> 8);
    int fg = a & 15, bg = a >> 4;
    Look l{host::cp437_to_unicode(ch), 7, 0};
    if (blink_mode) {
        l.blink = bg & 8;
        bg &= 7;
    }
    switch (palette) {
        case Palette::SIXTEEN:
            l.fg = TERMINAL_COLOUR[fg];
            l.bg = TERMINAL_COLOUR[bg];
            break;
        case Palette::EIGHT:
            l.bold = fg & 8;
            l.fg = TERMINAL_COLOUR[fg & 7];
            l.bg = TERMINAL_COLOUR[bg & 7];
            break;
        case Palette::INDEXED:
            l.fg = ADAPTER_256[fg];
            l.bg = ADAPTER_256[bg];
            break;
        case Palette::DIRECT:
            l.fg_rgb = ADAPTER_RGB[fg];
            l.bg_rgb = ADAPTER_RGB[bg];
            break;
        case Palette::MONO:
            l.bold = fg & 8;
            l.underline = PAPER[bg] == RULED || PAPER[bg] == DARK_REVERSE;
            l.reverse = PAPER[bg] == DARK_REVERSE || PAPER[bg] == REVERSE;
            l.blank = fg == bg;
            if (l.blank) l.glyph = U' ';
            break;
    }
    return l;
}

std::string hex(unsigned v) {
    char s[16];
    std::snprintf(s, sizeof s, "%X", v);
    return s;
}

// "" when the pane cell looks as expected, else what differs.
std::string compare(const PaneCell& got, const Look& want) {
    int fg = got.fg < 0 ? 7 : got.fg, bg = got.bg < 0 ? 0 : got.bg;
    std::string d;
    if (got.glyph != want.glyph) d += " glyph U+" + hex(got.glyph) + " not U+" + hex(want.glyph);
    if (want.fg_rgb >= 0 || got.fg_rgb >= 0) {
        if (got.fg_rgb != want.fg_rgb) d += " fg #" + hex(got.fg_rgb) + " not #" + hex(want.fg_rgb);
        if (got.bg_rgb != want.bg_rgb) d += " bg #" + hex(got.bg_rgb) + " not #" + hex(want.bg_rgb);
    } else {
        if (fg != want.fg) d += " fg " + std::to_string(fg) + " not " + std::to_string(want.fg);
        if (bg != want.bg) d += " bg " + std::to_string(bg) + " not " + std::to_string(want.bg);
    }
    if (got.bold != want.bold) d += want.bold ? " not bold" : " bold";
    if (got.underline != want.underline) d += want.underline ? " not underlined" : " underlined";
    if (got.blink != want.blink) d += want.blink ? " not blinking" : " blinking";
    if (got.reverse != want.reverse) d += want.reverse ? " not reversed" : " reversed";
    return d;
}

struct ScreenCase {
    const char* name;
    const char* term;
    const char* args;
    int cols, rows;
    bool blink;
    Palette palette;
    const char* locale = "C.UTF-8";
    const char* env = "";  // settings before the probe's command line
};

// Without UTF-8 the frame lines come from the terminal's line-drawing set;
// other glyphs become ASCII look-alikes. 0 for the glyphs whose stand-in is
// another of that set's graphics (shades, arrows), not checked here.
char32_t ascii_terminal_glyph(uint8_t ch) {
    if (char letter = host::acs_letter(ch)) {
        char32_t shown = line_drawing(static_cast<unsigned char>(letter));
        return shown == static_cast<unsigned char>(letter) ? 0 : shown;
    }
    return static_cast<unsigned char>(host::ascii_look_alike(ch));
}

// Every cell of the pattern screen against the pane; the differences found.
std::string screen_differences(const TmuxSession& t, const ScreenCase& c,
                               const std::function<uint16_t(int)>& screen = [](int i) {
                                   return pattern_cell(i);
                               }) {
    Pane pane = t.cells();
    const int width = c.cols <= 40 ? 2 : 1;
    std::string out;
    int shown = 0;
    for (int i = 0; i < c.rows * c.cols && shown < 6; ++i) {
        uint16_t cell = screen(i);
        int row = i / c.cols, col = (i % c.cols) * width;
        Look want = colour_look(cell, c.blink, c.palette);
        const bool ascii = std::string(c.locale) == "C";
        if (ascii && !want.blank) want.glyph = ascii_terminal_glyph(static_cast<uint8_t>(cell));
        for (int k = 0; k < width; ++k) {
            Look part = want;
            if (ascii && part.glyph == 0) continue;
            if (k == 1 && !host::reaches_right_edge(static_cast<uint8_t>(cell))) part.glyph = U' ';
            std::string d =
                row < static_cast<int>(pane.size()) && col + k < static_cast<int>(pane[row].size())
                    ? compare(pane[row][col + k], part)
                    : " missing";
            if (!d.empty()) {
                out += "row " + std::to_string(row) + " col " + std::to_string(col + k) +
                       " (cell " + hex(cell) + "h):" + d + "\n";
                ++shown;
            }
        }
    }
    return out;
}

class TerminalHost : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(TerminalHost, PaneShowsEveryCharacterAndColourOfTheScreen) {
    const ScreenCase cases[] = {
        {"80 x 25, bit 7 blinks", "tmux-256color", "screen", 80, 25, true, Palette::SIXTEEN,
         "C.UTF-8", "VYX_PALETTE=terminal "},
        {"80 x 25, bright backgrounds", "tmux-256color", "screen bright", 80, 25, false,
         Palette::SIXTEEN, "C.UTF-8", "VYX_PALETTE=terminal "},
        {"8-colour terminal", "screen", "screen", 80, 25, true, Palette::EIGHT},
        {"xterm: 8 colours", "xterm", "screen", 80, 25, true, Palette::EIGHT},
        {"40 columns at double width", "tmux-256color", "screen40", 40, 25, true,
         Palette::INDEXED},
        {"50 rows", "tmux-256color", "font8x8", 80, 50, true, Palette::INDEXED},
        {"43 rows", "tmux-256color", "font8x8", 80, 43, true, Palette::INDEXED, "C.UTF-8",
         "VYX_ADAPTER=ega "},
        {"locale without UTF-8", "tmux-256color", "screen", 80, 25, true, Palette::SIXTEEN, "C",
         "VYX_PALETTE=terminal "},
        {"256 colours: the adapter's palette", "xterm-256color", "screen", 80, 25, true,
         Palette::INDEXED},
        {"256 colours, bright backgrounds", "xterm-256color", "screen bright", 80, 25, false,
         Palette::INDEXED},
        {"direct colour said by COLORTERM", "xterm-256color", "screen", 80, 25, true,
         Palette::DIRECT, "C.UTF-8", "COLORTERM=truecolor "},
        {"256 colours asked for", "xterm", "screen", 80, 25, true, Palette::INDEXED, "C.UTF-8",
         "VYX_PALETTE=256 "},
        {"direct colour asked for", "tmux-256color", "screen bright", 80, 25, false,
         Palette::DIRECT, "C", "VYX_PALETTE=direct "},
        {"direct colour refused for the terminal's own", "xterm-256color", "screen", 80, 25,
         true, Palette::SIXTEEN, "C.UTF-8", "COLORTERM=24bit VYX_PALETTE=terminal "},
        {"monochrome terminal", "vt100", "screen", 80, 25, true, Palette::MONO},
        {"monochrome terminal, bright backgrounds", "vt100", "screen bright", 80, 25, false,
         Palette::MONO, "C", "COLORTERM=truecolor "},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = c.cols <= 40 ? c.cols * 2 : c.cols;
        TmuxSession t(width, c.rows, script(c.env + PROBE + " " + c.args, c.term, c.locale));
        std::string diff;
        bool same = eventually([&] { return (diff = screen_differences(t, c)).empty(); }, 5);
        EXPECT_TRUE(same) << diff << t.text();
        // The hardware cursor at row 5, column 10 (0-based), shown.
        int x = c.cols <= 40 ? 20 : 10;
        EXPECT_TRUE(eventually(
            [&] {
                return t.format("#{cursor_x} #{cursor_y} #{cursor_flag}") ==
                       std::to_string(x) + " 5 1";
            },
            2))
            << t.format("#{cursor_x} #{cursor_y} #{cursor_flag}");
        t.send_keys("x");
        expect_terminal_restored(t, c.name);
        EXPECT_EQ(trimmed(t.file("status")), "0");
    }
}

TEST_F(TerminalHost, RunsOfOneCellArriveWhole) {
    // A terminal that repeats a character (xterm's terminfo says so) gets
    // runs sent that way; the screen is the same either way, and after a
    // second screen drawn over the first.
    for (const char* term : {"xterm-256color", "tmux-256color"}) {
        SCOPED_TRACE(term);
        const ScreenCase c{term, term, "runs", 80, 25, true, Palette::INDEXED};
        TmuxSession t(80, 25, script(PROBE + " runs", term));
        for (int variant = 0; variant < 2; ++variant) {
            auto runs = [variant](int i) { return runs_cell(i, variant); };
            std::string diff;
            EXPECT_TRUE(eventually([&] { return (diff = screen_differences(t, c, runs)).empty(); }, 5))
                << "screen " << variant << ":\n"
                << diff << t.text();
            t.send_keys("x");
        }
        expect_terminal_restored(t, "after the runs");
    }
}

TEST_F(TerminalHost, MonochromeAdapterShowsItsAttributes) {
    // Attributes 07 normal, 01 underline, 09 bright underline, 0F bright,
    // 70 reverse, 87 blinking, 00 nothing shown, F0 blinking reverse.
    struct Want {
        bool underline, bright, reverse, blink;
        char32_t glyph;
    };
    const Want wants[] = {
        {false, false, false, false, U'M'}, {true, false, false, false, U'M'},
        {true, true, false, false, U'M'},   {false, true, false, false, U'M'},
        {false, false, true, false, U'M'},  {false, false, false, true, U'M'},
        {false, false, false, false, U' '}, {false, false, true, true, U'M'},
    };
    // The adapter's own look is green on black (grey on the VGA): normal,
    // bright, and black on green for reverse; the terminal's own colours and
    // a terminal without colour show bold and reverse instead.
    struct Case {
        const char* name;
        const char* term;
        const char* env;
        Palette palette;
    };
    const Case cases[] = {
        {"the terminal's own colours", "tmux-256color", "VYX_ADAPTER=mda VYX_PALETTE=terminal ",
         Palette::SIXTEEN},
        {"256 colours", "tmux-256color", "VYX_ADAPTER=mda ", Palette::INDEXED},
        {"direct colour", "xterm-256color", "VYX_ADAPTER=mda COLORTERM=truecolor ",
         Palette::DIRECT},
        {"monochrome terminal", "vt100", "VYX_ADAPTER=mda ", Palette::MONO},
        {"mode 7 on the VGA", "tmux-256color", "VYX_ADAPTER=vga ", Palette::INDEXED},
        {"mode 7 on the VGA, direct colour", "tmux-256color", "VYX_ADAPTER=vga VYX_PALETTE=direct ",
         Palette::DIRECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool vga = std::string(c.env).find("vga") != std::string::npos;
        const int GLOW_256[2] = {vga ? 248 : 34, vga ? 231 : 83};
        const int GLOW_RGB[2] = {vga ? 0xAAAAAA : 0x00AA00, vga ? 0xFFFFFF : 0x55FF55};
        TmuxSession t(80, 25, script(c.env + PROBE + " mda", c.term));
        std::string diff;
        bool same = eventually(
            [&] {
                Pane pane = t.cells();
                diff.clear();
                for (int i = 0; i < 8; ++i) {
                    const Want& w = wants[i];
                    Look look{w.glyph, 7, 0, false, w.underline, w.blink};
                    if (c.palette == Palette::INDEXED) {
                        look.fg = w.reverse ? 16 : GLOW_256[w.bright];
                        look.bg = w.reverse ? GLOW_256[0] : 16;
                    } else if (c.palette == Palette::DIRECT) {
                        look.fg_rgb = w.reverse ? 0 : GLOW_RGB[w.bright];
                        look.bg_rgb = w.reverse ? GLOW_RGB[0] : 0;
                    } else {
                        look.bold = w.bright;
                        look.reverse = w.reverse;
                    }
                    const PaneCell& got =
                        pane.empty() || static_cast<int>(pane[0].size()) <= i * 4
                            ? PaneCell{}
                            : pane[0][i * 4];
                    std::string d = compare(got, look);
                    if (!d.empty()) diff += "cell " + std::to_string(i * 4) + ":" + d + "\n";
                }
                return diff.empty();
            },
            5);
        EXPECT_TRUE(same) << diff;
        // A VT100 cannot hide its cursor: it waits in the corner.
        if (std::string(c.term) == "vt100")
            EXPECT_EQ(t.format("#{cursor_x} #{cursor_y}"), "79 24");
        else
            EXPECT_EQ(t.format("#{cursor_flag}"), "0") << "the cursor shape hides it";
        t.send_keys("x");
        expect_terminal_restored(t, "after the monochrome screen");
    }
}

TEST_F(TerminalHost, EveryKeyArrivesAsItsBiosWord) {
    // The table's bytes as a terminal sends them, then keys by name as tmux
    // itself encodes them for the program.
    struct Named {
        const char* name;
        uint16_t bios;
    };
    const Named named[] = {
        {"F1", 0x3B00},     {"F5", 0x3F00},    {"F10", 0x4400},    {"F12", 0x8600},
        {"S-F3", 0x5600},   {"Up", 0x4800},    {"C-Left", 0x7300}, {"Home", 0x4700},
        {"End", 0x4F00},    {"PPage", 0x4900}, {"NPage", 0x5100},  {"IC", 0x5200},
        {"DC", 0x5300},     {"BTab", 0x0F00},  {"Enter", 0x1C0D},  {"Escape", 0x011B},
        {"BSpace", 0x0E08}, {"Tab", 0x0F09},   {"M-x", 0x2D00},    {"C-a", 0x1E01},
    };
    const int total = static_cast<int>(std::size(KEY_TABLE) + std::size(named));
    TmuxSession t(80, 25, script(PROBE + " keys keys.log " + std::to_string(total)));
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }))
        << "the probe did not start";

    std::vector<std::pair<std::string, uint16_t>> sent;
    auto lines = [&] {
        std::string log = t.file("keys.log");
        return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    };
    for (const KeyCase& k : KEY_TABLE) {
        t.send_bytes(k.bytes);
        sent.emplace_back(k.name, k.bios);
        ASSERT_TRUE(eventually([&] { return lines() >= sent.size(); }, 3))
            << "no keystroke for " << k.name;
    }
    for (const Named& k : named) {
        t.send_keys(k.name);
        sent.emplace_back(std::string("tmux ") + k.name, k.bios);
        ASSERT_TRUE(eventually([&] { return lines() >= sent.size(); }, 3))
            << "no keystroke for " << k.name;
    }
    std::istringstream log(t.file("keys.log"));
    std::string word;
    for (const auto& [name, bios] : sent) {
        ASSERT_TRUE(std::getline(log, word)) << name;
        char want[8];
        std::snprintf(want, sizeof want, "%04X", bios);
        EXPECT_EQ(word, want) << name;
    }
    expect_terminal_restored(t, "after the keys");
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

// More keys than the BIOS buffer holds (15), typed or pasted while the
// program reads none: each reaches it, in order, as it makes room.
TEST_F(TerminalHost, KeysBeyondTheBiosBufferWaitTheirTurn) {
    const std::string typed = "the quick brown fox jumps over";
    TmuxSession t(80, 25, script(PROBE + " keys keys.log " + std::to_string(typed.size()) + " 18"));
    ASSERT_TRUE(eventually([&] { return t.file("keys.log") == "waiting\n"; })) << t.text();
    t.send_bytes(typed);
    ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); })) << t.file("keys.log");
    std::string want = "waiting\n";
    for (char c : typed) {
        char line[8];
        std::snprintf(line, sizeof line, "%04X\n", host::keystroke_of(static_cast<uint8_t>(c)));
        want += line;
    }
    EXPECT_EQ(t.file("keys.log"), want);
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

TEST_F(TerminalHost, MouseReportsMoveThePointerAndCountPresses) {
    TmuxSession t(80, 25, script(PROBE + " mouse mouse.log"));
    auto logged = [&](const std::string& line) {
        return t.file("mouse.log").find(line + "\n") != std::string::npos;
    };
    ASSERT_TRUE(
        eventually([&] { return logged("ready") && t.format("#{mouse_any_flag}") == "1"; }));

    t.send_bytes("\x1b[<35;20;6M");  // motion to column 20, row 6 (1-based)
    EXPECT_TRUE(eventually([&] { return logged("at 6 20"); })) << t.file("mouse.log");
    // The driver's cursor shows there: the cell's colours are inverted
    // (light grey paper, in the adapter's palette).
    EXPECT_TRUE(eventually(
        [&] {
            Pane pane = t.cells();
            return pane.size() > 5 && pane[5].size() > 19 && pane[5][19].bg == ADAPTER_256[7];
        },
        3))
        << "no pointer drawn at row 6, column 20";

    // A click whose press and release come in one read counts both.
    t.send_bytes("\x1b[<0;20;6M\x1b[<0;20;6m");
    EXPECT_TRUE(eventually([&] { return logged("press 0 1") && logged("release 0 1"); }))
        << t.file("mouse.log");
    t.send_bytes("\x1b[<2;41;13M");
    EXPECT_TRUE(eventually([&] { return logged("at 13 41") && logged("press 1 1"); }))
        << t.file("mouse.log");
    t.send_bytes("\x1b[<2;41;13m");
    EXPECT_TRUE(eventually([&] { return logged("release 1 1"); })) << t.file("mouse.log");

    t.send_keys("q");
    expect_terminal_restored(t, "after the mouse");
}

// A click in the margin of a terminal larger than the screen, or on the
// notice of one too small, presses nothing: the pointer only goes to the
// nearest edge. A click on the screen afterwards is the only press.
TEST_F(TerminalHost, ClicksBesideTheScreenPressNothing) {
    TmuxSession t(100, 30, script(PROBE + " mouse mouse.log"));
    auto log = [&] { return t.file("mouse.log"); };
    auto logged = [&](const std::string& line) {
        return log().find(line + "\n") != std::string::npos;
    };
    ASSERT_TRUE(
        eventually([&] { return logged("ready") && t.format("#{mouse_any_flag}") == "1"; }));

    t.send_bytes("\x1b[<0;90;28M\x1b[<0;90;28m");  // below and right of the screen
    EXPECT_TRUE(eventually([&] { return logged("at 25 80"); })) << log();
    t.send_bytes("\x1b[<2;90;10M\x1b[<2;90;10m");  // right of row 10
    EXPECT_TRUE(eventually([&] { return logged("at 10 80"); })) << log();

    t.resize(30, 8);
    ASSERT_TRUE(eventually([&] {
        return t.text().find("This screen needs a terminal") != std::string::npos;
    })) << t.text();
    t.send_bytes("\x1b[<0;5;3M\x1b[<0;5;3m");
    EXPECT_TRUE(eventually([&] { return logged("at 3 5"); })) << log();

    t.resize(100, 30);
    ASSERT_TRUE(eventually([&] { return t.text().find("needs a terminal") == std::string::npos; }))
        << t.text();
    t.send_bytes("\x1b[<0;7;4M\x1b[<0;7;4m");
    ASSERT_TRUE(eventually([&] { return logged("release 0 1"); })) << log();
    std::string got = log();
    EXPECT_EQ(got.find("press"), got.rfind("press")) << "more than one press:\n" << got;
    EXPECT_NE(got.find("at 4 7\npress 0 1\n"), std::string::npos) << got;

    t.send_keys("q");
    expect_terminal_restored(t, "after the clicks");
}

TEST_F(TerminalHost, EveryWayOutRestoresTheTerminal) {
    struct Case {
        const char* name;
        std::function<void(TmuxSession&, int pid)> end;
        const char* status;  // "" for a crash: whatever status the crash gives
        bool exit_routines_run;
    };
    const Case cases[] = {
        {"Ctrl-C", [](TmuxSession& t, int) { t.send_bytes("\x03"); }, "130", true},
        {"SIGTERM", [](TmuxSession&, int pid) { kill(pid, SIGTERM); }, "143", true},
        {"SIGHUP", [](TmuxSession&, int pid) { kill(pid, SIGHUP); }, "129", true},
        {"a crash", [](TmuxSession&, int pid) { kill(pid, SIGSEGV); }, "", false},
    };
    // The linux console's type has no alternate screen: leaving it does not
    // put the shell's colours back by itself, and the program's screen stays.
    for (const std::string term : {"tmux-256color", "linux"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + term);
            TmuxSession t(80, 25, script(PROBE + " wait wait.log", term));
            int pid = 0;
            ASSERT_TRUE(eventually(
                [&] { return std::sscanf(t.file("wait.log").c_str(), "pid %d", &pid) == 1; }));
            ASSERT_TRUE(eventually([&] { return t.text().find("wait!") != std::string::npos; }))
                << t.text();
            c.end(t, pid);
            expect_terminal_restored(t, c.name);
            if (*c.status) {
                EXPECT_EQ(trimmed(t.file("status")), c.status);
            } else {
                EXPECT_NE(trimmed(t.file("status")), "0");
            }
            EXPECT_EQ(t.file("wait.log").find("exit routines ran") != std::string::npos,
                      c.exit_routines_run);
            if (term != "linux") {
                EXPECT_EQ(t.text().find("wait!"), std::string::npos)
                    << "the program's screen is still up";
            }
        }
    }
}

// Whatever the program's standard descriptors are (closed, or the terminal
// itself), the terminal it opens takes none of their numbers and every way
// out gives it back.
TEST_F(TerminalHost, EveryDescriptorSetupRestoresTheTerminal) {
    struct Case {
        const char* name;
        const char* redirections;
    };
    const Case setups[] = {
        {"standard output closed", ">&-"},
        {"standard input closed", "<&-"},
        {"standard error closed", "2>&-"},
        {"all three closed", ">&- <&- 2>&-"},
        {"all three the terminal", "</dev/tty >/dev/tty 2>/dev/tty"},
    };
    const std::pair<const char*, int> ends[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const Case& c : setups) {
        for (const auto& [end_name, sig] : ends) {
            SCOPED_TRACE(std::string(c.name) + ", " + end_name);
            TmuxSession t(80, 25, script(PROBE + " wait wait.log " + c.redirections));
            int pid = 0;
            ASSERT_TRUE(eventually(
                [&] { return std::sscanf(t.file("wait.log").c_str(), "pid %d", &pid) == 1; }));
            ASSERT_TRUE(eventually([&] { return t.text().find("wait!") != std::string::npos; }))
                << t.text();
            ASSERT_EQ(t.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "1 1 0");
            kill(pid, sig);
            expect_terminal_restored(t, c.name);
            EXPECT_EQ(trimmed(t.file("status")), std::to_string(128 + sig));
            EXPECT_NE(t.file("wait.log").find("exit routines ran"), std::string::npos);
        }
    }
}

// Stopped for job control, the program gives the terminal back, mouse
// reporting too (or the shell would fill with reports); continued, it takes
// the terminal again and shows its screen. The shell runs it as a job, stops
// with it, and puts it back in the foreground when the test says so.
TEST_F(TerminalHost, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
    TmuxSession t(80, 25,
                  script("set -m\n" + PROBE +
                         " wait wait.log\necho $? > stopped\nstty -a > stty_stopped\n"
                         "while [ ! -e go ]; do sleep 0.05; done\nfg"));
    int pid = 0;
    ASSERT_TRUE(
        eventually([&] { return std::sscanf(t.file("wait.log").c_str(), "pid %d", &pid) == 1; }));
    ASSERT_TRUE(eventually([&] { return t.text().find("wait!") != std::string::npos; }))
        << t.text();
    ASSERT_EQ(t.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "1 1 0");

    kill(pid, SIGTSTP);
    ASSERT_TRUE(eventually([&] { return !t.file("stty_stopped").empty(); })) << t.text();
    EXPECT_EQ(trimmed(t.file("stopped")), "148");
    const std::string stty = t.file("stty_stopped");
    EXPECT_TRUE(has_mode(stty, "icanon")) << stty;
    EXPECT_TRUE(has_mode(stty, "echo")) << stty;
    EXPECT_EQ(t.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");

    std::ofstream(t.dir() + "/go") << "\n";
    // The cursor the program hides is hidden again too.
    EXPECT_TRUE(eventually([&] {
        return t.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}") == "1 1 0" &&
               t.text().find("wait!") != std::string::npos;
    })) << t.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}")
        << "\n"
        << t.text();

    kill(pid, SIGTERM);
    expect_terminal_restored(t, "after the stop");
    EXPECT_EQ(trimmed(t.file("status")), "143");
}

// A program blocked reading a pipe that gives nothing still ends on Ctrl-C.
TEST_F(TerminalHost, CtrlCEndsAProgramWaitingForItsInputPipe) {
    TmuxSession t(80, 25,
                  script("mkfifo pipe\nsleep 30 > pipe &\n" + PROBE + " stdin stdin.log < pipe"));
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }));
    t.send_bytes("\x03");
    expect_terminal_restored(t, "after Ctrl-C");
    EXPECT_EQ(trimmed(t.file("status")), "130");
}

TEST_F(TerminalHost, AbortInsideTheProgramRestoresTheTerminal) {
    TmuxSession t(80, 25, script(PROBE + " crash"));
    ASSERT_TRUE(eventually([&] { return t.text().find("crash") != std::string::npos; }))
        << t.text();
    t.send_keys("x");
    expect_terminal_restored(t, "after abort");
    EXPECT_EQ(trimmed(t.file("status")), "134");
}

TEST_F(TerminalHost, ABusyProgramStillGetsFrames) {
    TmuxSession t(80, 25, script(PROBE + " busy"));
    auto counter = [&] {
        std::string s = t.text();
        return s.size() >= 8 ? s.substr(0, 8) : std::string();
    };
    ASSERT_TRUE(eventually([&] {
        return counter().find_first_not_of("0123456789ABCDEF") == std::string::npos &&
               !counter().empty();
    })) << t.text();
    std::string first = counter();
    EXPECT_TRUE(eventually([&] { return counter() != first; }))
        << "the screen stopped at " << first;
    std::string second = counter();
    EXPECT_TRUE(eventually([&] { return counter() != second; }))
        << "the screen stopped at " << second;
    t.send_keys("x");
    expect_terminal_restored(t, "after the busy program");
}

TEST_F(TerminalHost, AnOwnLoopThatPollsTheKeyboardEndsByTheCLibrarysClock) {
    // while (!keyhit()) if (time(NULL) >= end) break;  with no key typed:
    // the loop ends by the clock, and a key still ends the next one.
    TmuxSession t(80, 25, script(PROBE + " clockloop clock.log 1"));
    EXPECT_TRUE(eventually([&] { return t.file("clock.log") == "looping\ntime is up\n"; }))
        << t.file("clock.log");
    EXPECT_TRUE(eventually([&] { return trimmed(t.file("status")) == "0"; }));
    TmuxSession keyed(80, 25, script(PROBE + " clockloop clock.log 30"));
    ASSERT_TRUE(eventually([&] { return keyed.file("clock.log") == "looping\n"; }));
    keyed.send_keys("x");
    EXPECT_TRUE(eventually([&] { return keyed.file("clock.log") == "looping\na key\n"; }))
        << keyed.file("clock.log");
}

TEST_F(TerminalHost, SmallTerminalShowsTheSizeNeededAndResizeRedraws) {
    const ScreenCase screen{"80 x 25", "tmux-256color", "screen", 80, 25, true, Palette::INDEXED};
    TmuxSession t(80, 25, script(PROBE + " screen"));
    ASSERT_TRUE(eventually([&] { return screen_differences(t, screen).empty(); }, 5)) << t.text();
    t.resize(39, 20);
    EXPECT_TRUE(eventually([&] {
        const std::string text = t.text();
        return text.find("This screen needs a terminal") != std::string::npos &&
               text.find("larger.") != std::string::npos;
    })) << t.text();
    EXPECT_EQ(t.text().find("ABCDEFGHIJ"), std::string::npos)
        << "part of the screen is still shown:\n"
        << t.text();
    t.resize(80, 25);
    std::string diff;
    EXPECT_TRUE(eventually([&] { return (diff = screen_differences(t, screen)).empty(); }, 5))
        << diff;
    t.send_keys("x");
    expect_terminal_restored(t, "after the resize");
}

TEST_F(TerminalHost, ConsoleTextSinceTheLastClearStaysInTheShell) {
    TmuxSession t(80, 25, script(PROBE + " done"));
    expect_terminal_restored(t, "after done");
    EXPECT_TRUE(eventually([&] { return t.text().find("SHELL-BACK") != std::string::npos; }));
    std::string shown = t.text();
    EXPECT_NE(shown.find("done\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("before the clear"), std::string::npos) << shown;
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

TEST_F(TerminalHost, RedirectedStreamsStayTheProgramsOwn) {
    TmuxSession t(80, 25,
                  script(PROBE + " print > out.txt\n" + "printf 'a\\033[Ab' | " + PROBE +
                         " stdin stdin.log\n"));
    expect_terminal_restored(t, "after the redirected runs");
    EXPECT_EQ(t.file("out.txt"), "hello, file\nsecond line\n");
    EXPECT_EQ(t.file("stdin.log"), "bytes a\x1b[Ab\n");
    EXPECT_EQ(t.text().find("hello, file"), std::string::npos)
        << "standard output reached the terminal";
}

// ---------------------------------------------------------------- a view onto a larger screen

// The pane against a view of the 80-column pattern screen at (top, left),
// glyph by glyph, marks included: "" when it matches.
std::string view_differences(const TmuxSession& t, int screen_rows, int top, int left, int rows,
                             int cols, const std::vector<std::pair<int, char32_t>>& marks) {
    Pane pane = t.cells();
    std::string out;
    int shown = 0;
    for (int r = 0; r < rows && shown < 6; ++r) {
        for (int c = 0; c < cols && shown < 6; ++c) {
            char32_t want = U' ';
            bool marked = false;
            for (const auto& [at, glyph] : marks)
                if (at == r * cols + c) {
                    want = glyph;
                    marked = true;
                }
            if (!marked) {
                if (top + r >= screen_rows) continue;
                want = colour_look(pattern_cell((top + r) * 80 + left + c), true, Palette::INDEXED)
                           .glyph;
            }
            const char32_t got = r < static_cast<int>(pane.size()) &&
                                         c < static_cast<int>(pane[r].size())
                                     ? pane[r][c].glyph
                                     : 0;
            if (got != want) {
                out += "row " + std::to_string(r) + " col " + std::to_string(c) + ": U+" +
                       hex(got) + " not U+" + hex(want) + "\n";
                ++shown;
            }
        }
    }
    return out;
}

constexpr char32_t UP_MARK = U'\u25B2', DOWN_MARK = U'\u25BC', LEFT_MARK = U'\u25C4',
                   RIGHT_MARK = U'\u25BA';

// Where the marks of a view of the pattern screen at (top, left) go: each on
// the cell nearest its corner, along its edge, that shows nothing (the
// pattern's blanks and its text in the colour of its background).
std::vector<std::pair<int, char32_t>> pattern_marks(int top, int left, int rows, int cols,
                                                    const std::vector<char32_t>& which) {
    std::vector<std::pair<int, char32_t>> out;
    auto blank = [&](int r, int c) {
        for (const auto& [at, glyph] : out)
            if (at == r * cols + c) return false;
        return host::shows_nothing(pattern_cell((top + r) * 80 + left + c), false);
    };
    for (char32_t mark : which) {
        const bool row_edge = mark == UP_MARK || mark == DOWN_MARK;
        int r = mark == UP_MARK ? 0 : rows - 1, c = mark == LEFT_MARK ? 0 : cols - 1;
        while (r >= 0 && c >= 0 && !blank(r, c)) (row_edge ? c : r) -= 1;
        if (r >= 0 && c >= 0) out.emplace_back(r * cols + c, mark);
    }
    return out;
}

// A 50-row screen in 80 x 24 and in 60 x 25: the part that fits, marks where
// there is more; the wheel and Shift with an arrow move it, kept on the screen.
TEST_F(TerminalHost, ASmallerTerminalShowsAViewThatTheWheelAndShiftArrowsMove) {
    TmuxSession t(80, 24, script(PROBE + " font8x8"));
    std::string diff;
    // Nothing in particular to follow: the top of the screen.
    EXPECT_TRUE(eventually(
        [&] { return (diff = view_differences(t, 50, 0, 0, 24, 80, pattern_marks(0, 0, 24, 80, {DOWN_MARK}))).empty(); },
        5))
        << diff << t.text();
    t.send_bytes("\x1b[<65;10;10M");  // the wheel turned down: three rows
    EXPECT_TRUE(eventually(
        [&] {
            return (diff = view_differences(t, 50, 3, 0, 24, 80,
                                            pattern_marks(3, 0, 24, 80, {UP_MARK, DOWN_MARK})))
                .empty();
        },
        3))
        << diff;
    for (int i = 0; i < 12; ++i) t.send_keys("S-Down");  // a quarter of the view each: to the end
    EXPECT_TRUE(eventually(
        [&] { return (diff = view_differences(t, 50, 26, 0, 24, 80, pattern_marks(26, 0, 24, 80, {UP_MARK}))).empty(); }, 3))
        << diff;
    t.send_bytes("\x1b[<64;10;10M\x1b[<64;10;10M");  // up six rows
    EXPECT_TRUE(eventually(
        [&] {
            return (diff = view_differences(t, 50, 20, 0, 24, 80,
                                            pattern_marks(20, 0, 24, 80, {UP_MARK, DOWN_MARK})))
                .empty();
        },
        3))
        << diff;

    // Narrower than the screen too: columns marked on the bottom row.
    t.resize(60, 25);
    EXPECT_TRUE(eventually(
        [&] {
            return (diff = view_differences(
                        t, 50, 20, 0, 25, 60,
                        pattern_marks(20, 0, 25, 60, {UP_MARK, DOWN_MARK, RIGHT_MARK})))
                .empty();
        },
        3))
        << diff;
    t.send_keys("S-Right");
    t.send_keys("S-Right");  // 15 columns each, kept at the last 60
    EXPECT_TRUE(eventually(
        [&] {
            return (diff = view_differences(t, 50, 20, 20, 25, 60,
                                            pattern_marks(20, 20, 25, 60, {UP_MARK, DOWN_MARK, LEFT_MARK})))
                .empty();
        },
        3))
        << diff;
    t.send_keys("x");
    expect_terminal_restored(t, "after the view");
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

// The overview of a tall screen, by its cells: the probe's bands of colour
// (row r in colour 1 + r % 7), "HELLO" on row 10 and a double line on row 30,
// two screen rows a terminal row (the upper-half block in the upper row's
// colour over the lower's) where that fits, else two or three spread evenly;
// a line of help where a row is left over. Shift-Home shows it; a key goes
// back without reaching the program; a click goes back to the place clicked;
// Alt with the wheel turned down shows it too.
TEST_F(TerminalHost, TheOverviewShowsATallScreenWholeByItsCells) {
    struct Case {
        const char* name;
        int rows;
        const char* adapter;
        int screen_rows;
        int hello_line, double_line;
        bool help;  // a line of help under the picture
    };
    const Case cases[] = {
        {"50 rows in 80 x 25", 25, "vga", 50, 5, 15, false},
        {"50 rows in 80 x 24", 24, "vga", 50, 5, 14, false},
        {"43 rows in 80 x 24", 24, "ega", 43, 5, 15, true},
        {"43 rows in 80 x 25", 25, "ega", 43, 5, 15, true},
    };
    auto band = [](int row) { return 1 + row % 7; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession t(80, c.rows, script("VYX_ADAPTER=" + std::string(c.adapter) + " " + PROBE +
                                         " bands keys.log"));
        ASSERT_TRUE(eventually([&] { return t.file("keys.log") == "ready\n"; })) << t.text();
        ASSERT_TRUE(eventually([&] { return t.text().find("R00") != std::string::npos; }, 3));
        t.send_keys("S-Home");
        const int lines = c.screen_rows <= 2 * c.rows ? (c.screen_rows + 1) / 2 : c.rows;
        auto first_row = [&](int line) {
            return c.screen_rows <= 2 * c.rows ? 2 * line : line * c.screen_rows / lines;
        };
        std::string diff;
        auto overview_differs = [&] {
            Pane pane = t.cells();
            diff.clear();
            for (int line = 0; line < lines; ++line) {
                const int a = first_row(line), b = std::min(first_row(line + 1), c.screen_rows);
                for (int col = 0; col < 60; col += 7) {
                    uint16_t want = static_cast<uint16_t>((band(b - 1) << 4 | band(a)) << 8 | 0xDF);
                    if (line == c.hello_line && col >= 10 && col < 15)
                        want = static_cast<uint16_t>(0x1E00 | "HELLO"[col - 10]);
                    if (line == c.double_line) want = 0x4FCD;
                    if (line == lines - 1 && b - a == 1) want = static_cast<uint16_t>(band(a) << 8 | 0xDF);
                    const std::string d =
                        line < static_cast<int>(pane.size()) && col < static_cast<int>(pane[line].size())
                            ? compare(pane[line][col], colour_look(want, true, Palette::INDEXED))
                            : " missing";
                    if (!d.empty() && diff.size() < 600)
                        diff += "line " + std::to_string(line) + " col " + std::to_string(col) + ":" + d + "\n";
                }
                // The rows' labels, two or three to a line: the upper one's text shows.
                char label[16];
                std::snprintf(label, sizeof label, "R%02d", a % 100);
                if (line < static_cast<int>(pane.size()) && pane[line].size() > 72 &&
                    (pane[line][70].glyph != U'R' || pane[line][71].glyph != static_cast<char32_t>(label[1]) ||
                     pane[line][72].glyph != static_cast<char32_t>(label[2])) && diff.size() < 600)
                    diff += "line " + std::to_string(line) + ": not labelled " + label + "\n";
            }
            const std::string text = t.text();
            const bool help_shown = text.find("any key") != std::string::npos ||
                                    text.find("Any key") != std::string::npos;
            if (help_shown != c.help) diff += c.help ? "no line of help\n" : "a line of help\n";
            return !diff.empty();
        };
        EXPECT_TRUE(eventually([&] { return !overview_differs(); }, 3)) << diff << t.text();

        // A key goes back, and is the program's no more than Shift-Home was.
        t.send_keys("a");
        EXPECT_TRUE(eventually([&] { return t.text().find("HELLO") != std::string::npos &&
                                            t.text().find("R01") != std::string::npos; }, 3))
            << t.text();
        // Alt with the wheel turned down, then a click on the overview line
        // that shows rows 20 and 21: the view centred there.
        t.send_bytes("\x1b[<73;10;10M");
        ASSERT_TRUE(eventually([&] { return !overview_differs(); }, 3)) << diff << t.text();
        int line = 0;
        while (first_row(line + 1) <= 20) ++line;
        t.send_bytes("\x1b[<0;5;" + std::to_string(line + 1) + "M\x1b[<0;5;" + std::to_string(line + 1) + "m");
        const int middle = first_row(line) + (std::min(first_row(line + 1), c.screen_rows) - first_row(line)) / 2;
        char top_label[16];
        std::snprintf(top_label, sizeof top_label, "R%02d", (middle - c.rows / 2) % 100);
        EXPECT_TRUE(eventually([&] {
            const std::string text = t.text();
            return text.compare(text.find('R'), 3, top_label) == 0;
        }, 3)) << "wanted " << top_label << " on the first line:\n" << t.text();
        t.send_keys("q");
        ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); })) << t.text();
        EXPECT_EQ(t.file("keys.log"), "ready\n1071\n") << "only q reached the program";
    }
}

// The wheel is never a pointer move or a button: with the whole screen
// shown it does nothing; through a view it moves the view, and clicks map
// through the view to the cells under them; under the notice nothing.
TEST_F(TerminalHost, WheelReportsInEveryViewStateAndClicksThroughTheView) {
    TmuxSession t(80, 25, script("VYX_ADAPTER=vga " + PROBE + " mouse mouse.log"));
    auto log = [&] { return t.file("mouse.log"); };
    auto logged = [&](const std::string& line) { return log().find(line + "\n") != std::string::npos; };
    ASSERT_TRUE(
        eventually([&] { return logged("ready") && t.format("#{mouse_any_flag}") == "1"; }));
    t.send_bytes("\x1b[<35;20;6M");  // the pointer to row 6, column 20
    ASSERT_TRUE(eventually([&] { return logged("at 6 20"); })) << log();

    // The whole screen: the wheel turned at another cell moves nothing.
    t.send_bytes("\x1b[<65;50;20M\x1b[<64;50;20M\x1b[<66;50;20M");
    // A view of rows 1..20 of 25: down and the pointer's own report after it.
    t.resize(80, 20);
    ASSERT_TRUE(eventually([&] { return t.text().find("\u25BC") != std::string::npos; }, 3))
        << t.text();
    t.send_bytes("\x1b[<65;50;20M\x1b[<65;50;20M");  // six rows down, at most to row 6 (5 shown below)
    t.send_bytes("\x1b[<0;7;4M\x1b[<0;7;4m");           // a click at terminal row 4, column 7
    EXPECT_TRUE(eventually([&] { return logged("release 0 1"); })) << log();
    EXPECT_TRUE(logged("at 9 7")) << "terminal row 4 shows screen row 9 (the view five rows down)\n"
                                  << log();

    // Too small: the notice, and the wheel under it moves nothing either.
    t.resize(30, 8);
    ASSERT_TRUE(eventually([&] { return t.text().find("needs a terminal") != std::string::npos; }))
        << t.text();
    t.send_bytes("\x1b[<65;5;5M\x1b[<64;5;5M");
    t.resize(80, 25);
    ASSERT_TRUE(eventually([&] { return t.text().find("needs a terminal") == std::string::npos; }));
    t.send_keys("q");
    ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); })) << log();
    const std::string got = log();
    const size_t from = got.find("at 6 20\n");
    EXPECT_EQ(got.substr(from == std::string::npos ? 0 : from),
              "at 6 20\nat 9 7\npress 0 1\nrelease 0 1\n")
        << "the wheel made a move or a press";
}

// Keys typed while a notice stands in for the screen wait, and reach the
// program once the screen can be seen.
TEST_F(TerminalHost, KeysWaitWhileTheNoticeIsUp) {
    TmuxSession t(30, 8, script(PROBE + " keys keys.log 3"));
    ASSERT_TRUE(eventually([&] { return t.text().find("needs a terminal") != std::string::npos; }))
        << t.text();
    t.send_keys("a");
    t.send_keys("b");
    t.send_keys("c");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.file("keys.log"), "") << "a key acted unseen";
    t.resize(80, 25);
    EXPECT_TRUE(eventually([&] { return t.file("keys.log") == "1E61\n3062\n2E63\n"; }))
        << t.file("keys.log");
    expect_terminal_restored(t, "after the notice");
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

// The notice fits whatever the size: whole lines, none cut.
TEST_F(TerminalHost, TheNoticeFitsAnySize) {
    TmuxSession t(80, 25, script(PROBE + " screen"));
    ASSERT_TRUE(eventually([&] { return t.text().find("ABCDEFGHIJ") != std::string::npos; }))
        << t.text();
    struct Size {
        int cols, rows;
        const char* last_words;
    };
    const Size sizes[] = {{39, 10, "larger."}, {20, 5, "or more."}, {12, 2, "Needs 40 x"},
                          {9, 1, "Too small"}};
    for (const Size& size : sizes) {
        t.resize(size.cols, size.rows);
        EXPECT_TRUE(eventually([&] { return t.text().find(size.last_words) != std::string::npos; }, 3))
            << size.cols << " x " << size.rows << ":\n"
            << t.text();
    }
    t.resize(80, 25);
    t.send_keys("x");
    expect_terminal_restored(t, "after the notices");
}

// xterm's modifyOtherKeys, turned on where the terminal offers it, is off
// again after every way out: tmux then sends the shell nothing for Ctrl-Tab
// (in that mode, a sequence of its own).
TEST_F(TerminalHost, TheKeyboardProtocolIsTurnedOffAtEveryExit) {
    struct Case {
        const char* name;
        std::function<void(TmuxSession&, int pid)> end;
    };
    const Case cases[] = {
        {"Ctrl-C", [](TmuxSession& t, int) { t.send_bytes("\x03"); }},
        {"SIGTERM", [](TmuxSession&, int pid) { kill(pid, SIGTERM); }},
        {"a crash", [](TmuxSession&, int pid) { kill(pid, SIGSEGV); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After the program the shell reads four raw bytes of what Ctrl-Tab and
        // "abcd" send.
        TmuxSession t(80, 25,
                      "trap : INT\nsleep 0.3; export TERM=tmux-256color LC_ALL=C.UTF-8\n" + PROBE +
                          " wait wait.log\nstty raw -echo; dd bs=1 count=4 2>/dev/null | od -An -tx1 "
                          "> after; stty sane; echo SHELL-BACK; sleep 60");
        t.tmux("set-option -g extended-keys on");
        int pid = 0;
        ASSERT_TRUE(eventually(
            [&] { return std::sscanf(t.file("wait.log").c_str(), "pid %d", &pid) == 1; }));
        ASSERT_TRUE(eventually([&] { return t.text().find("wait!") != std::string::npos; }));
        c.end(t, pid);
        ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "0"; })) << t.text();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        t.send_keys("C-Tab");
        t.send_keys("abcd");
        ASSERT_TRUE(eventually([&] { return !t.file("after").empty(); })) << t.text();
        EXPECT_EQ(trimmed(t.file("after")), " 61 62 63 64") << "still in modifyOtherKeys";
    }
}

}  // namespace
}  // namespace vyx::testing
