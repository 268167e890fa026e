// A store through a far pointer of vyx/dos.h into video memory, in a real
// terminal: no call of the PC makes it, and the terminal host still shows it.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

TEST(DosVideo, AStoreThroughAFarPointerShowsInTheTerminal) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession t(80, 25, PROBE + " directvideo video.log");
    ASSERT_TRUE(eventually([&] { return t.file("video.log") == "drawn\nstored\n"; })) << t.file("video.log");
    EXPECT_TRUE(eventually([&] { return t.text().find("          STORED") != std::string::npos; }))
        << t.text();
    t.send_keys("x");
}

}  // namespace
}  // namespace vyx::testing
