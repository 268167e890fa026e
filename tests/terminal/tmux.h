// A real terminal emulator for the terminal tests: a detached tmux session of
// fixed size on a server of its own, running a shell script, with the pane
// read back cell by cell (glyph, colours, attributes).
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/folder_test.h"

namespace vyx::testing {

inline bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Runs a shell command; its standard output.
inline std::string shell_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Polls `done` every 10 ms for up to `seconds`.
inline bool eventually(const std::function<bool()>& done, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A cell of the terminal as tmux holds it; colours are terminal colour
// numbers, -1 for the terminal's default, or 24-bit colours (0xRRGGBB; -1
// when the colour is not one).
struct PaneCell {
    char32_t glyph = U' ';
    int fg = -1, bg = -1;
    int fg_rgb = -1, bg_rgb = -1;
    bool bold = false, underline = false, blink = false, reverse = false;
};
using Pane = std::vector<std::vector<PaneCell>>;

// The VT100 line-drawing set: what a cell shows in the alternate
// character set (shift out), for the lines and corners.
inline char32_t line_drawing(char32_t c) {
    static const std::pair<char, char32_t> lines[] = {
        {'q', U'\u2500'}, {'x', U'\u2502'}, {'l', U'\u250C'}, {'k', U'\u2510'},
        {'m', U'\u2514'}, {'j', U'\u2518'}, {'t', U'\u251C'}, {'u', U'\u2524'},
        {'w', U'\u252C'}, {'v', U'\u2534'}, {'n', U'\u253C'},
    };
    for (auto [letter, glyph] : lines)
        if (c == static_cast<char32_t>(letter)) return glyph;
    return c;
}

// Reads `tmux capture-pane -e` output: UTF-8 text with SGR sequences, and
// shift out / shift in around cells in the line-drawing set.
inline Pane parse_pane(const std::string& text) {
    Pane pane(1);
    PaneCell style;
    bool line_set = false;
    size_t i = 0;
    auto sgr = [&](const std::string& params) {
        std::vector<int> p;
        std::string n;
        for (char c : params + ";") {
            if (c == ';' || c == ':') {
                p.push_back(n.empty() ? 0 : std::atoi(n.c_str()));
                n.clear();
            } else {
                n += c;
            }
        }
        for (size_t k = 0; k < p.size(); ++k) {
            int v = p[k];
            if (v == 0)
                style = PaneCell{};
            else if (v == 1)
                style.bold = true;
            else if (v == 4)
                style.underline = true;
            else if (v == 5)
                style.blink = true;
            else if (v == 7)
                style.reverse = true;
            else if (v == 22)
                style.bold = false;
            else if (v == 24)
                style.underline = false;
            else if (v == 25)
                style.blink = false;
            else if (v == 27)
                style.reverse = false;
            else if (v >= 30 && v <= 37)
                style.fg = v - 30;
            else if (v >= 90 && v <= 97)
                style.fg = v - 90 + 8;
            else if (v >= 40 && v <= 47)
                style.bg = v - 40;
            else if (v >= 100 && v <= 107)
                style.bg = v - 100 + 8;
            else if (v == 39)
                style.fg = -1;
            else if (v == 49)
                style.bg = -1;
            else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                (v == 38 ? style.fg : style.bg) = p[k + 2];
                k += 2;
            } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                (v == 38 ? style.fg_rgb : style.bg_rgb) = p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4];
                k += 4;
                continue;
            }
            // A colour number replaces a 24-bit colour of the same side.
            if ((v >= 30 && v <= 39) || (v >= 90 && v <= 97) || v == 38) style.fg_rgb = -1;
            if ((v >= 40 && v <= 49) || (v >= 100 && v <= 107) || v == 48) style.bg_rgb = -1;
        }
    };
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            pane.emplace_back();
            ++i;
        } else if (b == 0x0E || b == 0x0F) {
            line_set = b == 0x0E;
            ++i;
        } else if (b == 0x1B) {
            size_t j = i + 1;
            if (j < text.size() && text[j] == '[') {
                ++j;
                size_t start = j;
                while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
                if (j < text.size() && text[j] == 'm') sgr(text.substr(start, j - start));
                i = j + 1;
            } else {
                i = j + 1;  // a two-byte escape: character set choices and such
            }
        } else {
            size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            char32_t c = len == 1 ? b : b & (0x7F >> len);
            for (size_t k = 1; k < len && i + k < text.size(); ++k)
                c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            PaneCell cell = style;
            cell.glyph = line_set ? line_drawing(c) : c;
            pane.back().push_back(cell);
            i += len;
        }
    }
    return pane;
}

class TmuxSession {
  public:
    // The pane's shell: dash where it is installed (it leaves the terminal as
    // a program left it), else sh.
    static std::string shell() {
        static const std::string sh =
            std::system("command -v dash >/dev/null 2>&1") == 0 ? "dash" : "sh";
        return sh;
    }
    // Starts `script` (shell commands) in a detached session of the given
    // size; the folder `dir()` is made for the test's files.
    TmuxSession(int cols, int rows, const std::string& script) {
        static int counter = 0;
        socket_ = "vyx-terminal-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        dir_ = folder_.path();
        std::ofstream(dir_ + "/run.sh") << "cd " << dir_ << "\n" << script << "\n";
        tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " +
             std::to_string(rows) + " -s t '" + shell() + " " + dir_ + "/run.sh'");
        tmux("set-option -t t -g remain-on-exit on");
    }
    // The server ends before its folder goes.
    ~TmuxSession() { tmux("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    const std::string& dir() const { return dir_; }
    std::string file(const std::string& name) const { return read_file(dir_ + "/" + name); }

    std::string tmux(const std::string& args) const {
        return shell_output("env -u TMUX tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
    std::string text() const { return tmux("capture-pane -p -t t"); }
    // The pane with the lines scrolled off its top (a sanitizer's report can
    // push what came before it out of view).
    std::string history() const { return tmux("capture-pane -p -S - -t t"); }
    Pane cells() const { return parse_pane(tmux("capture-pane -p -e -N -t t")); }
    // A tmux format of the pane, such as "#{cursor_x}".
    std::string format(const std::string& f) const {
        std::string s = tmux("display-message -p -t t '" + f + "'");
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // Bytes exactly as a terminal sends them.
    void send_bytes(const std::string& bytes) const {
        std::string hex;
        char h[4];
        for (unsigned char c : bytes) {
            std::snprintf(h, sizeof h, "%02x ", c);
            hex += h;
        }
        tmux("send-keys -t t -H " + hex);
    }
    // Keys by tmux's names ("F1", "C-Left"), encoded by tmux as a terminal would.
    void send_keys(const std::string& names) const { tmux("send-keys -t t " + names); }
    void resize(int cols, int rows) const {
        tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    }

  private:
    TempFolder folder_{"terminal-test"};
    std::string socket_, dir_;
};

}  // namespace vyx::testing
