// vyx_demo in a real terminal (tmux), driven by terminal_session.sh.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

TEST(DemoInTerminal, IntroductionDirectoryMousePopupAndQuit) {
    const std::string script = VYX_SOURCE_DIR "/tests/demo/terminal_session.sh";
    const std::string command = "sh '" + script + "' '" VYX_BINARY_DIR "/demo' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "tmux is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the script's output above";
}

}  // namespace
