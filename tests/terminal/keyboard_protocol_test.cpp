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
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "tests/support/folder_test.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

// The probe on a pseudo-terminal of 80 x 25 as its controlling terminal.
class PtyProgram {
  public:
    PtyProgram(const std::string& term, const std::string& args) {
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", term.c_str(), 1);
            unsetenv("TMUX");
            unsetenv("COLORTERM");
            execl("/bin/sh", "sh", "-c", (PROBE + " " + args).c_str(), static_cast<char*>(nullptr));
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

}  // namespace
}  // namespace vyx::testing
