// A ported program's own standard output: C stdio (from a file compiled as
// C) and std::cout reach the DOS console when standard output is the
// terminal, at the cursor and in order with direct screen writes, and into a
// con_hook window while hooked; a raw write(1) shows at the next idle point
// and never draws over the terminal; redirected, every byte reaches the file.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

// The probe's screen: row 3 written by printf with an X put straight into
// video memory between two calls, then each way of printing on a row of its
// own, then the same calls caught into a framed window.
const std::string SCREEN = R"(

pXintf 42 more puts
cout 7
c
fputs   and a tab
crt puts


                             ╔═════════════════════════════╗
                             ║printf 42 cout in the window ║
                             ║ puts                        ║
)";

// Everything the probe prints, in the order it reaches the C library's stream.
const std::string PRINTED = "printf 42 more puts\ncout 7\nc\nfputs\tand a tab\ncrt puts\n"
                            "printf 42 cout in the window\n puts\n";

std::string first_lines(const std::string& text, int n) {
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return text.substr(0, at);
}

class ProgramStdout : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(ProgramStdout, OnTheTerminalItIsTheConsole) {
    TmuxSession t(80, 25, script(PROBE + " stdio"));
    std::string shown;
    ASSERT_TRUE(eventually([&] {
        shown = t.text();
        return shown.find("raw write") != std::string::npos;
    })) << shown;
    EXPECT_EQ(first_lines(shown, 12), SCREEN) << shown;
    // The raw write came at the idle point after the window's text, at the
    // cursor: the window's next row, its line end taken as CR LF. Nothing
    // reached the terminal beside the emulated screen.
    EXPECT_NE(shown.find("║raw write                    ║"), std::string::npos) << shown;
    EXPECT_EQ(t.format("#{cursor_x} #{cursor_y}"), "0 13");
    t.send_keys("x");
    expect_terminal_restored(t, "after the program's output");
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

TEST_F(ProgramStdout, RedirectedEveryByteReachesTheFile) {
    TmuxSession t(80, 25, script(PROBE + " stdio > out.txt < /dev/null"));
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }));
    t.send_keys("x");
    expect_terminal_restored(t, "after the redirected run");
    EXPECT_EQ(trimmed(t.file("status")), "0");
    // A raw write goes out at once, past what the C library still holds.
    std::string file = t.file("out.txt");
    const size_t raw = file.find("raw write\n");
    ASSERT_NE(raw, std::string::npos) << file;
    EXPECT_EQ(file.erase(raw, 10), PRINTED);
    EXPECT_EQ(t.text().find("printf 42"), std::string::npos) << "output reached the terminal";
}

// The headless host as a test drives it: the test asks for the capture, and
// the same calls land on the emulated screen; the test's own standard output
// (here: the raw write) is left alone.
TEST(ProgramStdoutHeadless, CaptureAskedForLandsOnTheScreen) {
    TempFolder folder("stdio");
    const std::string& dir = folder.path();
    const std::string status = shell_output("cd " + dir + " && VYX_HOST=headless setsid -w " +
                                            PROBE + " stdio screen.log > out < /dev/null; echo $?");
    EXPECT_EQ(trimmed(status), "0");
    const std::string screen = read_file(dir + "/screen.log");
    EXPECT_EQ(first_lines(screen, 12), SCREEN) << screen;
    EXPECT_EQ(read_file(dir + "/out"), "raw write\n");
}

}  // namespace
}  // namespace vyx::testing
