// The program's own C stdio and std::cout on the PC's standard output while
// the capture is on: on the console at the cursor, or into a redirected sink
// unchanged; given back at power-off. Nothing is asserted while the capture
// is on, so the test's own output is never caught.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "host/headless.h"
#include "host/screen.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "tests/support/screen.h"

namespace vyx::testing {
namespace {

TEST(ProgramStdio, CaughtOnTheConsoleAndGivenBackAtPowerOff) {
    host::HeadlessHost h;
    pc::power_on(h, {});
    FILE* const before = stdout;
    std::streambuf* const cout_before = std::cout.rdbuf();
    pc::capture_program_stdout(true);
    const bool on = pc::program_stdout_captured();
    FILE* const kept = stdout;
    std::printf("printf %d", 1);
    std::fputs(" fputs", stdout);
    std::putchar('!');
    std::cout << "\ncout" << 2 << std::flush;
    int row = 0, col = 0;
    host::cursor_position(row, col);
    pc::power_off();
    const bool off = !pc::program_stdout_captured();

    EXPECT_TRUE(on);
    EXPECT_TRUE(off);
    EXPECT_NE(kept, before);
    EXPECT_EQ(stdout, before);
    EXPECT_EQ(std::cout.rdbuf(), cout_before);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 6);
}

TEST(ProgramStdio, OnTheScreenAtTheCursorAndIntoASinkUnchanged) {
    host::HeadlessHost h;
    pc::power_on(h, {});
    pc::capture_program_stdout(true);
    std::printf("abc\tx\n");
    std::cout << "line two" << std::endl;
    const std::string screen_row1 = row_text(1, 1, 16), screen_row2 = row_text(2, 1, 8);
    std::string sink;
    pc::stdout_redirect([&](const char* d, size_t n) { sink.append(d, n); });
    std::printf("to the file\n%c", 0);
    std::cout << "\x1b[2J" << std::flush;
    pc::capture_program_stdout(false);
    std::string log = pc::stdout_log();
    pc::power_off();

    EXPECT_EQ(screen_row1, "abc     x       ");  // the console device expands the tab
    EXPECT_EQ(screen_row2, "line two");
    EXPECT_EQ(sink, std::string("to the file\n\0\x1b[2J", 17));
    EXPECT_EQ(log, "abc\tx\nline two\n" + sink);
}

}  // namespace
}  // namespace vyx::testing
