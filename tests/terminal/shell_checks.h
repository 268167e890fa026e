// What the terminal tests check around a program run in tmux: the script
// that runs it and records how it ended, and the terminal as the shell gets
// it back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/tmux.h"

namespace vyx::testing {

// The PC's colour numbers as the terminal's.
constexpr int TERMINAL_COLOUR[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The adapter's colours (brown, not dark yellow) as 24-bit colours, and the
// nearest of the 256-colour terminal's cube and grey ramp to each: what a
// terminal with direct colour, or 256 colours, shows.
constexpr int ADAPTER_RGB[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int ADAPTER_256[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

// A script for the session (run by dash, which repairs nothing in the
// terminal): the program's line, then the shell records how the program
// ended and the terminal's modes, and stays. A typed Ctrl-C reaches the
// whole foreground process group, the script's shell too: the shell takes it
// (as an interactive one would) and goes on.
inline std::string script(const std::string& run, const std::string& term = "tmux-256color",
                          const std::string& locale = "C.UTF-8") {
    // Colour settings of the test's own environment must not reach the program.
    return "trap : INT\nexport TERM=" + term + " LC_ALL=" + locale +
           "\nunset COLORTERM VYX_PALETTE\n" + run +
           "\necho $? > status\nstty -a > stty\necho SHELL-BACK\nsleep 60";
}

inline std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

inline bool has_mode(const std::string& stty, const std::string& mode) {
    std::string words = " " + stty + " ";
    for (char& c : words)
        if (c == '\n') c = ' ';
    return words.find(" " + mode + " ") != std::string::npos;
}

// The terminal after the program: cooked mode with echo, cursor shown, mouse
// reporting off, the normal screen back.
inline void expect_terminal_restored(const TmuxSession& t, const std::string& when) {
    ASSERT_TRUE(eventually([&] { return !t.file("stty").empty(); }))
        << when << ": the shell never came back\n"
        << t.text();
    std::string stty = t.file("stty");
    EXPECT_TRUE(has_mode(stty, "icanon")) << when << ":\n" << stty;
    EXPECT_TRUE(has_mode(stty, "echo")) << when << ":\n" << stty;
    EXPECT_TRUE(has_mode(stty, "isig")) << when << ":\n" << stty;
    EXPECT_EQ(t.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1") << when;
    // What the shell writes next is in the terminal's own colours.
    std::string looks;
    ASSERT_TRUE(eventually([&] {
        const std::u32string mark = U"SHELL-BACK";
        for (const auto& row : t.cells()) {
            std::u32string text;
            for (const PaneCell& c : row) text += c.glyph;
            const size_t at = text.find(mark);
            if (at == std::u32string::npos) continue;
            looks.clear();
            for (size_t i = at; i < at + mark.size(); ++i) {
                const PaneCell& c = row[i];
                if (c.fg != -1 || c.bg != -1 || c.bold || c.underline || c.blink || c.reverse)
                    looks += " col " + std::to_string(i) + ": fg " + std::to_string(c.fg) + " bg " +
                             std::to_string(c.bg);
            }
            return looks.empty();
        }
        return false;
    })) << when
        << ": the shell's text is not in the default colours:" << looks << "\n"
        << t.text();
}

}  // namespace vyx::testing
