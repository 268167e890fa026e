// vyx_demo in a real terminal (tmux), driven by terminal_session.sh.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the shell script on the demo's build directory and turns its exit status into the result:
// 77 is a skip, 0 a pass, any other value a failure. The script's error stream joins its output,
// so a failure can be read in one place.
TEST(DemoInTerminal, IntroductionDirectoryMousePopupAndQuit) {
    const std::string script = VYX_SOURCE_DIR "/tests/demo/terminal_session.sh";
    const std::string command = "sh '" + script + "' '" VYX_BINARY_DIR "/demo' 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives -1 when the shell could not be started or waited for; that is no wait
    // status, so it is ruled out before the macros take it apart.
    ASSERT_NE(status, -1);
    // WEXITSTATUS means something only after a normal exit, not after a signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "tmux is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the script's output above";
}

// The demonstrations that switch to 43 or 50 rows, walked to their end in
// terminals of 24 and 25 rows through the view (terminal_view_session.sh).
struct SmallTerminal {
    // Becomes the last part of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    int rows;
    const char* adapter;
};

class DemoInSmallTerminal : public ::testing::TestWithParam<SmallTerminal> {};

TEST_P(DemoInSmallTerminal, TallDemonstrationsToTheirEndThroughTheView) {
    const std::string script = VYX_SOURCE_DIR "/tests/demo/terminal_view_session.sh";
    // The size and adapter follow the directory as arguments: for vga_80x24 the command ends in
    // "24 vga 2>&1".
    const std::string command = "sh '" + script + "' '" VYX_BINARY_DIR "/demo' " +
                                std::to_string(GetParam().rows) + " " + GetParam().adapter +
                                " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "tmux is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the script's output above";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoInSmallTerminal,
                         ::testing::Values(SmallTerminal{"vga_80x24", 24, "vga"},
                                           SmallTerminal{"vga_80x25", 25, "vga"},
                                           SmallTerminal{"ega_80x24", 24, "ega"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
