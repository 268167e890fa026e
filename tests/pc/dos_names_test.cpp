// The DOS names of vyx/dos.h as a ported program writes them: the C
// library's calls (function-like macros) reach the PC's runtime, and the
// DOS compilers' names and types are there unqualified.
#include <gtest/gtest.h>

#include <string>

#include "pc/devices.h"
#include "pc/machine.h"
#include "tests/support/session.h"
// Included after the C library's own headers, as a program may.
#include <vyx/dos.h>
#include <stdlib.h>

namespace vyx {
namespace {

using testing::Session;

int exit_routine_ran = 0;
void note_exit() { ++exit_routine_ran; }

TEST(DosNames, TheCLibrarysCallsReachThePCsRuntime) {
    Session pc;
    static_assert(RAND_MAX == 0x7FFF, "rand's range is the runtime's");

    srand(7);
    const int first = rand();
    crt::srand(7);
    EXPECT_EQ(first, crt::rand()) << "rand is the runtime's generator";
    srand(1);
    EXPECT_EQ(rand(), 16838) << "seed 1: the sequence of a program that never seeds";

    EXPECT_EQ(time(NULL), dos::time(nullptr));
    pc->advance(5 * pc::NS_PER_SECOND);
    time_t t = 0;
    time(&t);
    EXPECT_EQ(t, 315532800 + 8 * 3600 + 5) << "the PC's clock, not the host's";
    (void)(time)(NULL);  // the C library's own is still there, in parentheses

    puts("through DOS");
    putchar('!');
    EXPECT_EQ(pc::stdout_log(), "through DOS\n!");

    // The command interpreter's listing goes through the PC's console, where
    // con_hook would catch it.
    EXPECT_EQ(system("dir /w"), 0);
    EXPECT_NE(pc::console_since_clear().find(" Directory of "), std::string::npos)
        << pc::console_since_clear();

    pc::stdin_redirect(std::string("ab"));
    EXPECT_EQ(getchar(), 'a');
    EXPECT_EQ(getchar(), 'b');
    EXPECT_EQ(getchar(), EOF);

    exit_routine_ran = 0;
    EXPECT_EQ(atexit(note_exit), 0);
    try {
        exit(3);
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_EQ(exit_routine_ran, 1) << "exit ran the routine atexit registered with the PC";
}

TEST(DosNames, DosCodeCompilesAsItWasWritten) {
    Session pc;
    union REGS r;
    struct SREGS s;
    unsigned char far* mode = (unsigned char far*)MK_FP(0x40, 0x49);
    unsigned short far* screen = (unsigned short far*)MK_FP(0xB800, 0);
    (void)screen;

    r.h.ah = 0x0F;
    int86(0x10, &r, &r);
    EXPECT_EQ(r.h.al, *mode);
    EXPECT_EQ(r.h.ah, peekb(0x40, 0x4A));
    segread(&s);
    EXPECT_EQ(FP_SEG(mode), 0x40u);
    EXPECT_EQ(FP_OFF(mode), 0x49u);
    poke(0xB800, 0, 0x1F58);
    EXPECT_EQ(peek(0xB800, 0), 0x1F58);
    outportb(0x61, inportb(0x61));
    _disable();
    _enable();
    EXPECT_TRUE(pc::interrupts_enabled());
    pc::key_press(0x3920);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), ' ');
}

}  // namespace
}  // namespace vyx
