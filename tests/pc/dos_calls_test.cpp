// The calls of a ported DOS program (vyx/dos.h): each reaches the PC's own
// interrupt dispatch, ports, memory, vector table, keyboard BIOS, clock and
// runtime. The prefixed face (vyx::dos::...) here; the DOS names and the C
// library's macros in dos_names_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "tests/support/screen.h"
#include "tests/support/session.h"
#define VYX_PREFIXED 1
#include "vyx/dos.h"

namespace vyx {
namespace {

using pc::FarPtr;
using testing::Session;

dos::REGS with_ah(uint8_t ah, uint8_t al = 0) {
    dos::REGS r{};
    r.h.ah = ah;
    r.h.al = al;
    return r;
}

TEST(DosCalls, Int86ReachesTheServicesThroughTheVectorTable) {
    Session pc;
    // The register block's byte halves are its words' bytes.
    dos::REGS r{};
    r.x.ax = 0x1234;
    EXPECT_EQ(r.h.al, 0x34);
    EXPECT_EQ(r.h.ah, 0x12);

    struct Case {
        const char* what;
        int intno;
        dos::REGS in;
        uint16_t ax, bx;  // expected
        uint16_t cflag;
    } cases[] = {
        {"video BIOS: read mode (80 columns, mode 3, page 0)", 0x10, with_ah(0x0F), 0x5003, 0x0000, 0},
        {"equipment list is the BIOS data word 0040:0010", 0x11, with_ah(0),
         pc::peekw(pc::bda::at(pc::bda::EQUIPMENT)), 0, 0},
        {"DOS: an unknown function sets the carry flag, AX 1", 0x21, with_ah(0x99), 0x0001, 0, 1},
    };
    for (Case& c : cases) {
        dos::REGS out{};
        const int ax = dos::int86(c.intno, &c.in, &out);
        EXPECT_EQ(ax, c.ax) << c.what;
        EXPECT_EQ(out.x.ax, c.ax) << c.what;
        EXPECT_EQ(out.x.bx & 0xFF00, c.bx) << c.what;
        EXPECT_EQ(out.x.cflag, c.cflag) << c.what;
        EXPECT_EQ((out.x.flags & pc::Regs::CARRY) != 0, c.cflag != 0) << c.what;
    }
    EXPECT_EQ(pc::stats().int86_calls[0x10][0x0F], 1u) << "counted as the PC's own int86 calls";

    // In and out may be one block; intdos is interrupt 21h.
    dos::REGS same = with_ah(0x99);
    dos::intdos(&same, &same);
    EXPECT_EQ(same.x.cflag, 1);
    EXPECT_EQ(pc::stats().int86_calls[0x21][0x99], 2u);
}

TEST(DosCalls, Int86xCarriesTheSegmentRegistersBothWays) {
    Session pc;
    const FarPtr mine{0x1234, 0x5678};
    dos::SREGS s{};
    dos::segread(&s);
    EXPECT_EQ(s.ds, pc::PSP_SEGMENT);
    EXPECT_EQ(s.cs, pc::PSP_SEGMENT);

    // DOS set vector (AH 25h) from DS:DX, get vector (AH 35h) into ES:BX.
    dos::REGS r = with_ah(0x25, 0x60);
    r.x.dx = mine.off;
    s.ds = mine.seg;
    dos::intdosx(&r, &r, &s);
    EXPECT_EQ(pc::get_vector(0x60), mine);

    r = with_ah(0x35, 0x60);
    s.es = 0;
    dos::int86x(0x21, &r, &r, &s);
    EXPECT_EQ(s.es, mine.seg);
    EXPECT_EQ(r.x.bx, mine.off);

    // And the vector table itself.
    EXPECT_EQ(dos::getvect(0x60), mine);
    const FarPtr dos_console = dos::getvect(0x29);
    dos::setvect(0x29, mine);
    EXPECT_EQ(pc::get_vector(0x29), mine);
    EXPECT_EQ(pc::peekw({0, 0x29 * 4 + 2}), mine.seg) << "the vector is in the table at 0000:00A4";
    dos::setvect(0x29, dos_console);
    EXPECT_EQ(pc::get_vector(0x29), dos_console);
}

// Ports of the test's own: what was written where, and what they answer.
std::vector<std::pair<uint16_t, uint8_t>> port_log;
uint8_t answer(uint16_t port) { return static_cast<uint8_t>(port == 0x300 ? 0x34 : 0x12); }
void record(uint16_t port, uint8_t v) { port_log.emplace_back(port, v); }

TEST(DosCalls, PortsAreThePCsPortSpace) {
    Session pc;
    port_log.clear();
    pc::register_port(0x300, answer, record);
    pc::register_port(0x301, answer, record);

    EXPECT_EQ(dos::inp(0x300), 0x34);
    EXPECT_EQ(dos::inportb(0x301), 0x12);
    EXPECT_EQ(dos::inpw(0x300), 0x1234u) << "low byte from the port, high byte from the next";
    EXPECT_EQ(dos::inport(0x300), 0x1234);
    EXPECT_EQ(dos::inp(0x3FF), 0xFF) << "a port with nothing behind it";

    EXPECT_EQ(dos::outp(0x300, 0x1AB), 0x1AB);
    dos::outportb(0x301, 0xCD);
    EXPECT_EQ(dos::outpw(0x300, 0xBEEF), 0xBEEFu);
    dos::outport(0x300, 0x0102);
    const std::vector<std::pair<uint16_t, uint8_t>> want = {
        {0x300, 0xAB}, {0x301, 0xCD}, {0x300, 0xEF}, {0x301, 0xBE}, {0x300, 0x02}, {0x301, 0x01}};
    EXPECT_EQ(port_log, want);
    EXPECT_EQ(pc::stats().port_writes[0x300], 3u);

    // The timer's gate through port 61h, as the library's own delay sets it.
    dos::outp(0x61, dos::inp(0x61) | 1);
    EXPECT_EQ(pc::inp(0x61) & 1, 1);

    dos::disable();
    EXPECT_FALSE(pc::interrupts_enabled());
    dos::enable();
    EXPECT_TRUE(pc::interrupts_enabled());
}

TEST(DosCalls, PeekAndPokeAreThePCsMemory) {
    Session pc;
    dos::poke(0x2000, 0x10, 0x12345);  // the low 16 bits
    EXPECT_EQ(pc::peekw({0x2000, 0x10}), 0x2345);
    EXPECT_EQ(dos::peek(0x2000, 0x10), 0x2345);
    EXPECT_EQ(dos::peek(0x1FFF, 0x20), 0x2345) << "another segment:offset of the same byte";
    dos::pokeb(0x2000, 0x12, 0xF0);
    EXPECT_EQ(dos::peekb(0x2000, 0x12), 0xF0) << "a byte, never sign-extended";
    EXPECT_EQ(dos::peek(0xB800, 0), 0x0720) << "video memory: a blank cell";
    EXPECT_EQ(dos::peekb(0x40, pc::bda::VIDEO_MODE), 3);
    dos::poke(0xF000, 0x100, 0x5555);
    EXPECT_NE(dos::peek(0xF000, 0x100), 0x5555) << "ROM keeps its bytes";

    // A read of the tick count brings it up to date, as the BIOS's own does.
    const int before = dos::peek(0x40, pc::bda::TICKS);
    pc->advance(10 * pc::NS_PER_SECOND);
    const int after = dos::peek(0x40, pc::bda::TICKS);
    EXPECT_NEAR(after - before, 182, 1);
}

TEST(DosCalls, FarPointersArePlainPointersIntoThePCsMemory) {
    Session pc;
    struct Case {
        uint16_t seg, off;    // given to MK_FP
        uint16_t fseg, foff;  // FP_SEG and FP_OFF of it
    } cases[] = {
        {0x0000, 0x0084, 0x0000, 0x0084},  // the vector of interrupt 21h
        {0x0040, 0x0017, 0x0040, 0x0017},  // the shift flags
        {0x0000, 0x0449, 0x0040, 0x0049},  // the video mode, written as 0000:0449
        {0x0800, 0x0080, 0x0800, 0x0080},  // the command tail in the segment prefix
        {0xB800, 0x00A0, 0xB800, 0x00A0},  // row 2 of the screen
        {0xB000, 0x80A0, 0xB800, 0x00A0},  // the same byte
        {0x2000, 0x0035, 0x2003, 0x0005},  // elsewhere: normalised
        {0x1FFF, 0x0045, 0x2003, 0x0005},
    };
    for (const Case& c : cases) {
        auto* p = static_cast<volatile uint8_t*>(dos::mk_fp(c.seg, c.off));
        EXPECT_EQ(dos::fp_seg(p), c.fseg) << std::hex << c.seg << ":" << c.off;
        EXPECT_EQ(dos::fp_off(p), c.foff) << std::hex << c.seg << ":" << c.off;
        EXPECT_EQ(*p, pc::peekb({c.seg, c.off})) << std::hex << c.seg << ":" << c.off;
    }

    // Reads and writes through it are the PC's memory, both ways.
    auto* shift = static_cast<volatile uint8_t*>(dos::mk_fp(0x40, 0x17));
    pc::pokeb(pc::bda::at(pc::bda::KBD_FLAGS), 0x40);
    EXPECT_EQ(*shift, 0x40);
    auto* buffer = static_cast<volatile uint16_t*>(dos::mk_fp(0x3000, 0));
    buffer[3] = 0xCAFE;
    EXPECT_EQ(pc::peekw({0x3000, 6}), 0xCAFE);
    EXPECT_EQ(dos::fp_off(buffer + 3), 6u);
    EXPECT_EQ(dos::fp_seg(nullptr), 0u);
}

TEST(DosCalls, AStoreThroughAPointerIntoVideoMemoryShowsAndIsNotIdle) {
    Session pc;
    auto* screen = static_cast<volatile uint16_t*>(dos::mk_fp(0xB800, 0));
    uint64_t generation = pc::video_generation();

    // Polling with nothing new is idle, and the screen is as it was.
    const uint64_t idle_before = pc->idle_points();
    for (int i = 0; i < 20; ++i) dos::kbhit();
    EXPECT_GT(pc->idle_points(), idle_before);
    EXPECT_EQ(pc::video_generation(), generation);

    // A store the PC never saw: the next look at the generation (what every
    // host compares before it draws) finds it.
    screen[0] = 0x1F41;
    EXPECT_NE(pc::video_generation(), generation);
    EXPECT_EQ(testing::cell_at(1, 1), 0x1F41);

    // An animation that stores between its polls is never idle.
    const uint64_t idle_animating = pc->idle_points();
    for (int i = 0; i < 20; ++i) {
        screen[1] = static_cast<uint16_t>(0x1F00 | ('a' + i));
        dos::kbhit();
    }
    EXPECT_EQ(pc->idle_points(), idle_animating);
    EXPECT_EQ(testing::cell_at(1, 2), 0x1F00 | ('a' + 19));

    // The pointer stays good across a change of mode (video memory is not
    // moved), and what it stores shows there too.
    dos::REGS r = with_ah(0x00, 0x03);
    dos::int86(0x10, &r, &r);
    generation = pc::video_generation();
    screen[80] = 0x2E42;
    EXPECT_NE(pc::video_generation(), generation);
    EXPECT_EQ(testing::cell_at(2, 1), 0x2E42);
}

TEST(DosCalls, FarMallocIsConventionalMemoryAndFpSegOfOtherMemoryEndsTheProgram) {
    Session pc;
    auto* block = static_cast<uint8_t*>(dos::farmalloc(100));
    ASSERT_NE(block, nullptr);
    const unsigned seg = dos::fp_seg(block);
    EXPECT_EQ(dos::fp_off(block), 0u) << "paragraph-aligned";
    EXPECT_GE(seg, 0x2000u);
    EXPECT_LT(seg, 0xA000u);
    std::memcpy(block, "hello", 6);
    EXPECT_EQ(dos::peekb(seg, 4), 'o');
    auto* second = static_cast<uint8_t*>(dos::farmalloc(16));
    EXPECT_GT(dos::fp_seg(second), seg);
    dos::farfree(block);
    EXPECT_EQ(dos::farmalloc(50), block) << "given back, the block is found again";
    EXPECT_EQ(dos::farmalloc(0x100000), nullptr);

    // A buffer of the program's own is no memory of the PC's: a far address
    // made up for it would send a BIOS service to other bytes.
    char local[4] = {};
    try {
        dos::fp_seg(local);
        ADD_FAILURE() << "FP_SEG of a local variable gave an address";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
}

TEST(DosCalls, KbhitAndGetchReadTheKeyboardBios) {
    Session pc;
    EXPECT_EQ(dos::kbhit(), 0);
    pc::key_press(0x1E61);  // a
    pc::key_press(0x4800);  // Up
    pc::key_press(0x48E0);  // the grey Up of the enhanced keyboard
    EXPECT_EQ(dos::kbhit(), 1);
    const int want[] = {'a', 0, 0x48, 0, 0x48};
    for (int w : want) EXPECT_EQ(dos::getch(), w);
    EXPECT_EQ(dos::kbhit(), 0);
    EXPECT_EQ(pc::keys_waiting(), 0u);

    // An extended key left half read is not carried into the next session.
    pc::key_press(0x4B00);
    EXPECT_EQ(dos::getch(), 0);
    {
        Session next;
        EXPECT_EQ(dos::kbhit(), 0);
    }
}

TEST(DosCalls, KbhitAndGetchReadRedirectedInputFirstAsTheLibraryDoes) {
    Session pc;
    pc::key_press(0x1E61);  // a, typed meanwhile
    pc::stdin_redirect(std::string("x\0H", 3));
    const int want[] = {'x', 0, 'H', 'a'};
    for (int w : want) {
        EXPECT_EQ(dos::kbhit(), 1);
        EXPECT_EQ(dos::getch(), w);
    }
    EXPECT_EQ(dos::kbhit(), 0) << "the file is at its end and no key is typed";
}

TEST(DosCalls, GetchWaitsForAKey) {
    Session pc;
    // getch waits for the key as the keyboard BIOS does.
    pc->key_at(pc::now_ns() + 2 * pc::NS_PER_SECOND, 0x1C0D);
    const uint64_t start = pc::now_ns();
    EXPECT_EQ(dos::getch(), '\r');
    EXPECT_GE(pc::now_ns() - start, 2 * pc::NS_PER_SECOND);
}

TEST(DosCalls, TimeIsThePCsDateAndTimeOfDay) {
    constexpr time_t FIRST_DAY = 315532800;  // 1 January 1980
    {
        Session pc;
        EXPECT_EQ(dos::time(nullptr), FIRST_DAY + 8 * 3600) << "headless: the fixed start";
        pc->advance(3 * pc::NS_PER_SECOND + pc::NS_PER_SECOND / 2);
        time_t stored = 0;
        EXPECT_EQ(dos::time(&stored), FIRST_DAY + 8 * 3600 + 3);
        EXPECT_EQ(stored, FIRST_DAY + 8 * 3600 + 3);
    }
    {
        // Past midnight the date goes on, while the time of day wraps.
        pc::Config c;
        c.start_time_of_day_ns = (24 * 3600 - 1) * pc::NS_PER_SECOND;
        c.start_date_s = 1700000000 - 1700000000 % 86400;
        Session pc(c);
        pc->advance(2 * pc::NS_PER_SECOND);
        EXPECT_EQ(dos::time(nullptr), c.start_date_s + 24 * 3600 + 1);
        EXPECT_EQ(crt::time_of_day(), 1);
    }
}

TEST(DosCalls, DelayIsTheLibrarysPause) {
    Session pc;
    const uint64_t start = pc::now_ns();
    dos::delay(250);
    const uint64_t took = pc::now_ns() - start;
    EXPECT_GE(took, 240 * pc::NS_PER_SECOND / 1000);
    EXPECT_LE(took, 300 * pc::NS_PER_SECOND / 1000);
}

}  // namespace
}  // namespace vyx
