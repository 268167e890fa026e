// The keyboard protocols end to end, against a terminal of the test's own: a
// pseudo-terminal whose other side the test reads and answers, as a terminal
// emulator would. A terminal that says it has the keyboard protocol gets it
// turned on, its keys come as the protocol's sequences and reach the program
// as PC keystrokes, and it is turned off as the program ends; a terminal that
// does not say so is never sent it, and an xterm gets modifyOtherKeys instead.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/folder_test.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

// The probe on a pseudo-terminal of 80 x 25 as its controlling terminal.
class PtyProgram {
  public:
    // `environment`: settings put before the program ("VYX_PALETTE=256 ").
    PtyProgram(const std::string& term, const std::string& args, const std::string& environment = "") {
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", term.c_str(), 1);
            unsetenv("TMUX");
            unsetenv("COLORTERM");
            execl("/bin/sh", "sh", "-c", (environment + PROBE + " " + args).c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool started() const { return pid_ > 0; }

    // Reads what the program writes until `text` has come after `from` (an
    // offset into everything written); its offset there, or npos when the
    // time ran out or the program ended first.
    size_t read_until(const std::string& text, size_t from = 0, double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            size_t at = written_.find(text, from);
            if (at != std::string::npos) return at;
            if (std::chrono::steady_clock::now() > until || read_some(100) < 0) return std::string::npos;
        }
    }
    void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Reads the rest until the program ends; its exit status (-1 if it did
    // not end in time).
    int wait_end(double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            read_some(50);
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                while (read_some(0) > 0) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }
    const std::string& written() const { return written_; }
    // Reads until the program has written nothing for `ms`.
    void read_until_quiet(int ms) {
        while (read_some(ms) > 0) {
        }
    }
    // The terminal takes a new size (the program gets SIGWINCH).
    void resize(int rows, int cols) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
    }

  private:
    // 1 when something came, 0 when nothing came within `ms` (a slow start
    // on a loaded machine is not an end), -1 when the other side is closed.
    int read_some(int ms) {
        struct pollfd p {master_, POLLIN, 0};
        const int ready = poll(&p, 1, ms);
        if (ready == 0) return 0;
        if (ready < 0) return errno == EINTR ? 0 : -1;
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return 0;
        if (n <= 0) return -1;
        written_.append(buffer, static_cast<size_t>(n));
        return 1;
    }
    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string written_;
};

class KeyboardProtocol : public FolderTest {
  protected:
    KeyboardProtocol() : FolderTest("keyboard-protocol") {}
};

constexpr char ASK[] = "\033[?u\033[c";  // the protocol's flags, then the attributes

TEST_F(KeyboardProtocol, ATerminalThatHasItGetsItAndItsKeysReachThePc) {
    PtyProgram p("xterm-256color", "keys " + dir_ + "/log 3");
    ASSERT_TRUE(p.started());
    const size_t asked = p.read_until(ASK);
    ASSERT_NE(asked, std::string::npos) << "the host asks the terminal";
    p.type("\033[?0u\033[?62;22c");
    const size_t on = p.read_until("\033[>1u", asked);
    ASSERT_NE(on, std::string::npos) << "turned on (disambiguate)";
    // Ctrl-a, Esc and Alt-x as the protocol sends them: each a sequence of
    // its own, Esc with no wait for more.
    p.type("\033[97;5u\033[27u\033[120;3u");
    EXPECT_EQ(p.wait_end(), 0);
    EXPECT_EQ(read_file(dir_ + "/log"), "1E01\n011B\n2D00\n");
    EXPECT_NE(p.written().find("\033[<u", on), std::string::npos) << "turned off at the end";
    EXPECT_EQ(p.written().find("\033[>4;1m"), std::string::npos) << "not modifyOtherKeys as well";
}

TEST_F(KeyboardProtocol, WithoutItAnXtermGetsModifyOtherKeysAndNeverTheProtocol) {
    PtyProgram p("xterm-256color", "keys " + dir_ + "/log 2");
    ASSERT_TRUE(p.started());
    const size_t asked = p.read_until(ASK);
    ASSERT_NE(asked, std::string::npos);
    p.type("\033[?62;22c");  // the attributes only: no keyboard protocol
    const size_t on = p.read_until("\033[>4;1m", asked);
    ASSERT_NE(on, std::string::npos);
    p.type("\033[27;5;97~x");  // Ctrl-a in modifyOtherKeys, then a plain x
    EXPECT_EQ(p.wait_end(), 0);
    EXPECT_EQ(read_file(dir_ + "/log"), "1E01\n2D78\n");
    EXPECT_NE(p.written().find("\033[>4m", on), std::string::npos) << "turned off at the end";
    EXPECT_EQ(p.written().find("\033[>1u"), std::string::npos);
}

// The first frame does not wait for the answer, and keys typed before it
// come through once each: in the plain form before the protocol is on, in
// the protocol's after.
TEST_F(KeyboardProtocol, TheFirstFrameComesBeforeTheAnswerAndNoKeyIsLostOrDoubled) {
    PtyProgram p("xterm-256color", "keys " + dir_ + "/log 4");
    ASSERT_TRUE(p.started());
    const size_t asked = p.read_until(ASK);
    ASSERT_NE(asked, std::string::npos);
    p.type("x\033");  // a key and a lone Esc before the terminal has answered
    // The program reads keys (its frame sent) with the question unanswered.
    ASSERT_NE(p.read_until("\033[2J", asked), std::string::npos) << "a frame before the answer";
    EXPECT_EQ(p.written().find("\033[>1u"), std::string::npos);
    p.type("\033[?1u\033[?62;22c");
    const size_t on = p.read_until("\033[>1u", asked);
    ASSERT_NE(on, std::string::npos) << "turned on once the answer came";
    p.type("\033[98;5u\033[27u");  // Ctrl-b and Esc in the protocol's form
    EXPECT_EQ(p.wait_end(), 0);
    EXPECT_EQ(read_file(dir_ + "/log"), "2D78\n011B\n3002\n011B\n");
    EXPECT_NE(p.written().find("\033[<u", on), std::string::npos) << "turned off at the end";
}

// A terminal that answers nothing never holds the program up; it goes on
// with plain keys.
TEST_F(KeyboardProtocol, ATerminalThatAnswersNothingStillGivesItsKeys) {
    PtyProgram p("vt100", "keys " + dir_ + "/log 1");
    ASSERT_TRUE(p.started());
    ASSERT_NE(p.read_until(ASK), std::string::npos);
    p.type("q");
    EXPECT_EQ(p.wait_end(), 0);
    EXPECT_EQ(read_file(dir_ + "/log"), "1071\n");
    EXPECT_EQ(p.written().find("\033[>1u"), std::string::npos);
    EXPECT_EQ(p.written().find("\033[>4;1m"), std::string::npos);
}

// The colour codes of every SGR sequence in `bytes`: "fg 31", "bg 48;5;16",
// "fg 38;2;170;0;0", ...
std::vector<std::string> colour_codes(const std::string& bytes) {
    std::vector<std::string> codes;
    for (size_t at = bytes.find("\033["); at != std::string::npos; at = bytes.find("\033[", at + 2)) {
        const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        std::vector<int> p;
        std::string params = bytes.substr(at + 2, end - at - 2);
        for (size_t k = 0; k <= params.size();) {
            const size_t semi = std::min(params.find(';', k), params.size());
            p.push_back(semi > k ? std::stoi(params.substr(k, semi - k)) : 0);
            k = semi + 1;
        }
        for (size_t k = 0; k < p.size(); ++k) {
            const int v = p[k];
            const char* which = (v / 10 == 3 || v / 10 == 9) ? "fg " : "bg ";
            if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                codes.push_back(which + std::to_string(v) + ";5;" + std::to_string(p[k + 2]));
                k += 2;
            } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                codes.push_back(which + std::to_string(v) + ";2;" + std::to_string(p[k + 2]) + ";" +
                                std::to_string(p[k + 3]) + ";" + std::to_string(p[k + 4]));
                k += 4;
            } else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47) || (v >= 90 && v <= 97) ||
                       (v >= 100 && v <= 107)) {
                codes.push_back(which + std::to_string(v));
            }
        }
    }
    return codes;
}

bool has(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The terminal's own 16 colours are asked for with the keyboard protocol's
// questions, before the attributes; the first frame does not wait for the
// answers. Once they have come, each adapter colour that one of the
// terminal's is exactly goes out in that colour's short code and every other
// in the form it had. At once only the cells whose colour that changes (an
// approximation of the 256 that the terminal shows exactly) are sent again:
// none for a shorter code alone (black and white of the 256, any direct
// colour), none where the terminal has none of the adapter's colours.
TEST_F(KeyboardProtocol, TheTerminalsOwnColoursShortenTheColourCodesWhereTheyAreTheAdapters) {
    auto answer = [](const uint32_t (&rgb)[16]) {
        std::string s;
        char text[64];
        for (int k = 0; k < 16; ++k) {
            std::snprintf(text, sizeof text, "\033]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x\033\\", k,
                          rgb[k] >> 16 & 0xFF, rgb[k] >> 16 & 0xFF, rgb[k] >> 8 & 0xFF,
                          rgb[k] >> 8 & 0xFF, rgb[k] & 0xFF, rgb[k] & 0xFF);
            s += text;
        }
        return s;
    };
    // The adapter's colours in the terminal's order (red is 1, blue 4), and xterm's defaults.
    const uint32_t adapter[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                  0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                  0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    const uint32_t xterm[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // A scheme of its own, not one colour the adapter's (nor black or white).
    const uint32_t scheme[16] = {0x101010, 0xC03030, 0x30C030, 0xC0C030, 0x3030C0, 0xC030C0,
                                 0x30C0C0, 0xD0D0D0, 0x606060, 0xF06060, 0x60F060, 0xF0F060,
                                 0x6060F0, 0xF060F0, 0x60F0F0, 0xF0F0F0};
    std::string asks;
    for (int k = 0; k < 16; ++k) asks += "\033]4;" + std::to_string(k) + ";?\007";
    struct Case {
        const char* name;
        const char* palette;  // VYX_PALETTE
        std::string answers;
    };
    const Case cases[] = {
        {"256 colours, the adapter's colours", "256", answer(adapter)},
        {"256 colours, xterm's colours", "256", answer(xterm)},
        {"direct colour, the adapter's colours", "direct", answer(adapter)},
        {"direct colour, xterm's colours", "direct", answer(xterm)},
        {"256 colours, a scheme of its own", "256", answer(scheme)},
        {"direct colour, a scheme of its own", "direct", answer(scheme)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyProgram p("xterm-256color", "screen", std::string("VYX_PALETTE=") + c.palette + " ");
        ASSERT_TRUE(p.started());
        const size_t asked = p.read_until(ASK);
        ASSERT_NE(asked, std::string::npos);
        EXPECT_EQ(p.written().rfind(asks, asked), asked - asks.size()) << "the colours asked just before";
        const size_t first = p.read_until("\033[2J", asked);
        ASSERT_NE(first, std::string::npos) << "a frame before the answers";
        // The whole of it: it ends with the cursor put in its place.
        ASSERT_NE(p.read_until("\033[6;11H", first), std::string::npos);
        const size_t answered = p.written().size();
        p.type(c.answers + "\033[?62;22c");
        const bool direct = std::string(c.palette) == "direct";
        const bool exact_now = c.answers == answer(adapter) && !direct;
        // What is sent again at once: the frame that does it ends with the
        // cursor put back in its place.
        if (exact_now) {
            ASSERT_NE(p.read_until("\033[6;11H", answered), std::string::npos);
        }
        p.read_until_quiet(300);
        const std::vector<std::string> at_once = colour_codes(p.written().substr(answered));
        // A row more: the whole screen is drawn again, in the forms the
        // terminal's colours give. The key that ends the program comes after
        // that frame.
        const size_t grown = p.written().size();
        p.resize(26, 80);
        ASSERT_NE(p.read_until("\033[6;11H", grown), std::string::npos);
        p.type("q");
        EXPECT_EQ(p.wait_end(), 0);
        const std::vector<std::string> before = colour_codes(p.written().substr(0, answered));
        const std::vector<std::string> after = colour_codes(p.written().substr(grown));
        if (exact_now) {
            EXPECT_FALSE(at_once.empty()) << "the approximations sent again in the exact colours";
            for (const std::string& code : at_once) {
                EXPECT_EQ(code.find(';'), std::string::npos) << code;
            }
        } else {
            EXPECT_TRUE(at_once.empty()) << "sent again: " << at_once.size() << " colour codes";
        }
        if (c.answers == answer(scheme)) {
            for (const std::string& code : after) {
                EXPECT_NE(code.find(';'), std::string::npos) << "none of the adapter's: " << code;
            }
            continue;
        }
        const std::string black = direct ? "38;2;0;0;0" : "38;5;16";
        const std::string white = direct ? "38;2;255;255;255" : "38;5;231";
        EXPECT_TRUE(has(before, "fg " + black) && has(before, "bg 4" + black.substr(1)))
            << "the long form before the answers";
        EXPECT_FALSE(has(after, "fg " + black) || has(after, "bg 4" + black.substr(1)) ||
                     has(after, "fg " + white));
        EXPECT_TRUE(has(after, "fg 30") && has(after, "bg 40") && has(after, "fg 97"));
        size_t long_forms = 0, short_forms = 0;
        for (const std::string& code : after) {
            if (code.find(';') != std::string::npos) ++long_forms;
            else ++short_forms;
        }
        if (c.answers == answer(adapter)) {
            EXPECT_EQ(long_forms, 0u) << "every colour in its short code";
            for (int k = 0; k < 8; ++k) {
                EXPECT_TRUE(has(after, "fg 3" + std::to_string(k))) << k;
                EXPECT_TRUE(has(after, "fg 9" + std::to_string(k))) << k;
                EXPECT_TRUE(has(after, "bg 4" + std::to_string(k))) << k;
            }
        } else {
            // Only black and white are xterm's own: the other colours keep
            // their long form where they are sent again (beside the cells in
            // black and white, and in the frames that follow).
            EXPECT_GT(long_forms, 100u);
            for (int k = 1; k < 8; ++k) EXPECT_FALSE(has(after, "fg 3" + std::to_string(k))) << k;
        }
        EXPECT_GT(short_forms, 0u);
    }
}

}  // namespace
}  // namespace vyx::testing
