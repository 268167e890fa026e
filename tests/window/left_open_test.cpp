// Windows a program leaves open are closed by the exit routines as the
// process ends, after the program's other statics are gone: what the stack
// keeps from one operation to the next must still be there then (the
// sanitizer build sees any use of freed memory).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/window/window_left_open";

TEST(WindowsLeftOpen, AreClosedAtTheEndAndTheScreenGivenBack) {
    FILE* out = popen((PROBE + " </dev/null 2>&1").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_EQ(text, "closed, screen restored\n");
}

}  // namespace
