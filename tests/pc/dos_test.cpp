// DOS on the emulated PC: the vector functions, the console device and its
// fast output interrupt, and the program's standard output.
#include "pc/dos.h"

#include <gtest/gtest.h>

#include <string>

#include "host/screen.h"
#include "pc/crt.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using pc::FarPtr;
using testing::Session;

// What reached interrupt 29h, character by character, with AH of each call.
std::string console_seen;
std::string ah_seen;
void collect_console(pc::Regs& r) {
    console_seen += static_cast<char>(r.al());
    ah_seen += static_cast<char>(r.ah());
}

// Puts the collector on vector 29h in place of DOS's own handler.
void collect_console_output() {
    console_seen.clear();
    ah_seen.clear();
    pc::set_vector(0x29, pc::install_handler(collect_console));
}

FarPtr dos_get_vector(uint8_t n) {
    pc::Regs r;
    r.set_ah(0x35);
    r.set_al(n);
    pc::int86(0x21, r);
    return {r.es, r.bx};
}

void dos_set_vector(uint8_t n, FarPtr handler) {
    pc::Regs r;
    r.set_ah(0x25);
    r.set_al(n);
    r.ds = handler.seg;
    r.dx = handler.off;
    pc::int86(0x21, r);
}

// The first `n` characters of screen row `row` (1-based) of page 0.
std::string screen_row(int row, int n) {
    std::string s;
    for (int c = 0; c < n; ++c)
        s +=
            static_cast<char>(pc::peekb({0xB800, static_cast<uint16_t>(((row - 1) * 80 + c) * 2)}));
    return s;
}

TEST(DosVectors, GetAndSetGoThroughTheVectorTableAndChain) {
    Session pc;
    FarPtr dos_console = dos_get_vector(0x29);
    EXPECT_EQ(dos_console, pc::get_vector(0x29));
    EXPECT_NE(dos_console, FarPtr{}) << "DOS puts its fast console output on 29h at start";

    collect_console_output();
    FarPtr collector = pc::get_vector(0x29);
    dos_set_vector(0x29, dos_console);
    EXPECT_EQ(pc::get_vector(0x29), dos_console);
    dos_set_vector(0x29, collector);
    EXPECT_EQ(dos_get_vector(0x29), collector);

    pc::console_write('A');
    EXPECT_EQ(console_seen, "A");
    // Chaining through the saved vector reaches DOS's handler, which writes
    // at the cursor of the displayed page.
    pc::Regs r;
    r.set_al('Z');
    pc::call_far(dos_console, r);
    EXPECT_EQ(screen_row(1, 1), "Z");
}

TEST(DosVectors, AnUnknownFunctionSetsCarryWithInvalidFunction) {
    Session pc;
    pc::Regs r;
    r.set_ah(0x99);
    pc::int86(0x21, r);
    EXPECT_TRUE(r.carry_flag());
    EXPECT_EQ(r.ax, 0x0001);
}

TEST(ConsoleDevice, DefaultHandlerIsTheTeletypeOfTheDisplayedPage) {
    Session pc;
    for (char c : std::string("ab\r\nc")) pc::console_write(static_cast<uint8_t>(c));
    EXPECT_EQ(screen_row(1, 2), "ab");
    EXPECT_EQ(screen_row(2, 1), "c");
    EXPECT_EQ(pc::stats().int86_calls[0x29][0], 5u) << "one interrupt 29h per character";
    EXPECT_EQ(pc::stats().int86_calls[0x10][0x0E], 5u);

    // On page 1 displayed, the output goes there, not to page 0.
    pc::Regs r;
    r.ax = 0x0501;  // video BIOS: display page 1
    pc::int86(0x10, r);
    pc::console_write('Q');
    EXPECT_EQ(screen_row(1, 3), "ab ");
    EXPECT_EQ(
        pc::peekb({0xB800, static_cast<uint16_t>(pc::peekw(pc::bda::at(pc::bda::PAGE_OFFSET)))}),
        'Q');
}

TEST(ConsoleDevice, TabsBecomeBlanksToTheNextEighthColumn) {
    Session pc;
    collect_console_output();
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\tx", "        x"},         {"abc\tx", "abc     x"}, {"abcdefgh\tx", "abcdefgh        x"},
        {"ab\r\tx", "ab\r        x"},  // a carriage return starts the count again
        {"abc\b\tx", "abc\b      x"},  // a backspace steps it back
        {"a\n\tx", "a\n       x"},     // a line feed keeps the column
    };
    for (const Case& c : cases) {
        pc::console_write('\r');
        console_seen.clear();
        for (const char* p = c.in; *p; ++p) pc::console_write(static_cast<uint8_t>(*p));
        EXPECT_EQ(console_seen, c.out) << "input " << ::testing::PrintToString(std::string(c.in));
    }
    EXPECT_EQ(ah_seen.find_first_not_of('\0'), std::string::npos)
        << "AX holds just the character: a handler may compare all of it";
}

TEST(StandardOutput, OnTheConsoleEachLineFeedGoesOutAsCrLf) {
    Session pc;
    collect_console_output();
    EXPECT_TRUE(pc::stdout_is_console());
    crt::puts("one");
    crt::putchar('2');
    pc::stdout_write("a\r\nb", 4);
    EXPECT_EQ(console_seen, "one\r\n2a\r\r\nb");
    EXPECT_EQ(pc::stdout_log(), "one\n2a\r\nb") << "the log keeps the program's bytes";
    EXPECT_EQ(pc::peekb({pc::PSP_SEGMENT, pc::psp::JOB_FILE_TABLE + 1}), 1)
        << "handle 1 is the console";
}

TEST(StandardOutput, RedirectedBytesGoToTheSinkUnchangedAndNotToTheConsole) {
    Session pc;
    collect_console_output();
    std::string sink;
    pc::stdout_redirect([&](const char* d, size_t n) { sink.append(d, n); });
    EXPECT_FALSE(pc::stdout_is_console());
    EXPECT_NE(pc::peekb({pc::PSP_SEGMENT, pc::psp::JOB_FILE_TABLE + 1}), 1);
    crt::puts("---bye---");
    std::string binary("\0\x1A\xFF\n", 4);
    pc::stdout_write(binary.data(), binary.size());
    EXPECT_EQ(sink, "---bye---\n" + binary);
    EXPECT_EQ(console_seen, "");
    EXPECT_EQ(pc::stdout_log(), sink);

    pc::stdout_to_console();
    crt::puts("x");
    EXPECT_EQ(console_seen, "x\r\n");
    EXPECT_EQ(sink, "---bye---\n" + binary);
}

TEST(StandardOutput, PowerOnStartsOnTheConsoleWithAnEmptyLog) {
    std::string sink;
    {
        Session pc;
        pc::stdout_redirect([&](const char* d, size_t n) { sink.append(d, n); });
        crt::puts("old");
    }
    Session pc;
    EXPECT_TRUE(pc::stdout_is_console());
    EXPECT_EQ(pc::stdout_log(), "");
    EXPECT_EQ(pc::console_since_clear(), "");
}

TEST(ConsoleLog, KeepsWhatReachedTheScreenSinceTheLastClear) {
    Session pc;
    crt::puts("before");
    EXPECT_EQ(pc::console_since_clear(), "before\r\n");
    pc::Regs r;
    r.ax = 0x0003;  // set mode 3: the screen is cleared
    pc::int86(0x10, r);
    crt::puts("after");
    EXPECT_EQ(pc::console_since_clear(), "after\r\n");

    // Output that a hook takes away from the screen is not in it.
    collect_console_output();
    crt::puts("caught");
    EXPECT_EQ(pc::console_since_clear(), "after\r\n");

    pc::console_screen_cleared();
    EXPECT_EQ(pc::console_since_clear(), "");
}

TEST(ConsoleLog, StaysBoundedAndKeepsTheLatestWholeLines) {
    Session pc;
    std::string line(70, 'x');
    for (int i = 0; i < 5000; ++i) {
        std::string numbered = std::to_string(i) + line + "\n";
        pc::stdout_write(numbered.data(), numbered.size());
    }
    const std::string& log = pc::console_since_clear();
    EXPECT_LE(log.size(), 2u * 64 * 1024);
    EXPECT_GE(log.size(), 64u * 1024);
    EXPECT_EQ(log.substr(log.size() - 76), "4999" + line + "\r\n");
    EXPECT_NE(log.find_first_of("0123456789"), std::string::npos);
    EXPECT_TRUE(log[0] >= '0' && log[0] <= '9') << "it starts at a line's beginning";
}

}  // namespace
}  // namespace vyx
