/*
 * Checks the emulated PC video BIOS (interrupt 10h), the equipment word and the colour status port
 * 3DAh on five adapters: MDA, CGA, EGA, VGA and MCGA. A test builds a Session for a card, and
 * perhaps a start mode, then issues services through int10 and compares what comes back with the
 * BIOS data area, video memory and the host's view of the screen. Expected values sit in tables
 * with a row per card, mode or request, and the loop over a table starts a fresh Session for each
 * row. The helpers compute cell addresses from the data area at the moment of the call, so they
 * follow mode sets and font loads. Helpers count rows and columns from 0, the host's screen
 * functions from 1. The status port tests steer the machine's clock by hand and depend on how much
 * time a port read costs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/screen.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/video_bios.h"
#include "tests/pc/service_call.h"
#include "tests/support/screen.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using pc::Adapter;
using pc::FarPtr;
using pc::Regs;
using testing::Session;
namespace bda = pc::bda;

// ---------------------------------------------------------------- helpers

using testing::int10;

uint8_t bda_byte(uint16_t at) { return pc::peekb(bda::at(at)); }
uint16_t bda_word(uint16_t at) { return pc::peekw(bda::at(at)); }
// Asks function 0Fh rather than reading the data area, and the two can differ: after mode 83h on a
// VGA this gives 83h while the data area's mode byte holds 3.
int bios_mode() { return int10(0x0F00).al(); }
int bios_page() { return int10(0x0F00).bh(); }
// Derived afresh on each call, because a mode set can move video memory: B8000h gives segment
// B800h, and after mode 7 B0000h gives B000h.
uint16_t text_segment() { return static_cast<uint16_t>(pc::video_base() >> 4); }

// The cell at 0-based (row, col) of `page`, as the BIOS addresses it.
FarPtr cell(int row, int col, int page = 0) {
    // A cell is two bytes, character then attribute. With 80 columns and 1000h-byte pages, row 3,
    // column 79 of page 1 is 1000h + (3 * 80 + 79) * 2 = 127Eh. The page size and column count
    // come from the data area, so an address taken before a mode set or font load may no longer
    // fit afterwards.
    return {text_segment(), static_cast<uint16_t>(page * bda_word(bda::PAGE_SIZE) +
                                                  (row * bda_word(bda::COLUMNS) + col) * 2)};
}

// Page goes in BH, row in DH and column in DL. Nothing is clamped here, which lets tests park a
// cursor off the screen on purpose; the page need not be the displayed one.
void set_cursor(int row, int col, int page = 0) {
    int10(0x0200, static_cast<uint16_t>(page << 8), 0, static_cast<uint16_t>(row << 8 | col));
}

// Returns (row, column), both from 0, of the page's own cursor, whether or not that page is
// displayed.
std::pair<int, int> cursor(int page = 0) {
    Regs r = int10(0x0300, static_cast<uint16_t>(page << 8));
    return {r.dh(), r.dl()};
}

// The character passes through uint8_t first: where char is signed, a code of 80h or above would
// otherwise be sign-extended and overwrite function number 0Eh in AH. BL is a fixed 07h, yet text
// cells keep the attribute they have, as the teletype tests check.
void tty(const std::string& text, int page = 0) {
    for (char c : text) int10(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)),
                              static_cast<uint16_t>(page << 8 | 0x07));
}

// Characters of 0-based `row`, columns [from, to), of `page`: the shared
// reader's, in the BIOS's coordinates.
std::string chars(int row, int from, int to, int page = 0) {
    // The column range is half open, so chars(0, 0, 3) asks the reader for row 1, column 1, length
    // 3.
    return testing::row_text(row + 1, from + 1, to - from, page);
}

const char* name(Adapter a) { return pc::adapter_name(a); }

// ---------------------------------------------------------------- detection

struct Detection {
    Adapter adapter;
    // -1 leaves the card in its own power-on mode, which the rows below show as 7 on an MDA and 3
    // on the others.
    int start_mode;
    bool combination;          // 1A00h answered
    uint8_t display_code;      // its BL
    bool ega_information;      // 12h/BL=10h answered
    uint8_t mono_bh;           // its BH
    uint16_t switches_cx;      // its CX
    uint16_t equipment_bits;   // int 11h bits 4-5
    uint32_t video_base;
    uint32_t video_size;
    int mode;                  // mode after power-on
    uint16_t crtc_port;
};

// Two VGA rows differ just by start mode: mode 7 turns the display code from 08h to 07h, sets BH
// to 1 and moves memory to B0000h and the CRTC to 3B4h. The CGA row started in mode 1 still
// expects equipment bits 20h, so those bits do not follow a 40-column start mode.
const Detection DETECTIONS[] = {
    {Adapter::MDA, -1, false, 0, false, 0, 0, 0x30, 0xB0000, 4096, 7, 0x3B4},
    {Adapter::CGA, -1, false, 0, false, 0, 0, 0x20, 0xB8000, 16384, 3, 0x3D4},
    {Adapter::EGA, -1, false, 0, true, 0, 0x0009, 0x00, 0xB8000, 32768, 3, 0x3D4},
    {Adapter::VGA, -1, true, 0x08, true, 0, 0x0F09, 0x00, 0xB8000, 32768, 3, 0x3D4},
    {Adapter::VGA, 7, true, 0x07, true, 1, 0x0F09, 0x00, 0xB0000, 32768, 7, 0x3B4},
    {Adapter::MCGA, -1, true, 0x0C, false, 0, 0, 0x20, 0xB8000, 32768, 3, 0x3D4},
    {Adapter::CGA, 1, false, 0, false, 0, 0, 0x20, 0xB8000, 16384, 1, 0x3D4},
    {Adapter::MDA, 3, false, 0, false, 0, 0, 0x30, 0xB0000, 4096, 7, 0x3B4},  // falls back to 7
};

// A service the card lacks must hand the registers back untouched, as that is how a program tells
// the cards apart. The calls therefore load recognisable values first and look for them
// afterwards.
TEST(VideoDetection, EachAdapterAnswersAsItsBiosDoes) {
    for (const Detection& d : DETECTIONS) {
        SCOPED_TRACE(std::string(name(d.adapter)) + " start mode " + std::to_string(d.start_mode));
        Session s(testing::machine(d.adapter, d.start_mode));

        // AL = 1Ah in the answer means the service exists; 1234h in BX must survive where it does
        // not.
        Regs dcc = int10(0x1A00, 0x1234);
        EXPECT_EQ(dcc.al() == 0x1A, d.combination);
        if (d.combination) {
            EXPECT_EQ(dcc.bl(), d.display_code);
            EXPECT_EQ(dcc.bh(), 0x00) << "no alternate display";
        } else {
            EXPECT_EQ(dcc.bx, 0x1234) << "registers come back as given";
        }

        // BL = 10h is both the subfunction and the marker: a BIOS that answers replaces it with
        // the memory size code, here 3, so an unchanged 10h means no answer. FFh in BH and ABCDh
        // in CX show whether those registers were touched.
        Regs ega = int10(0x1200, 0xFF10, 0xABCD);
        EXPECT_EQ(ega.bl() != 0x10, d.ega_information);
        if (d.ega_information) {
            EXPECT_EQ(ega.bh(), d.mono_bh);
            EXPECT_EQ(ega.bl(), 3) << "256 KiB";
            EXPECT_EQ(ega.cx, d.switches_cx);
        } else {
            EXPECT_EQ(ega.bx, 0xFF10);
            EXPECT_EQ(ega.cx, 0xABCD);
        }

        // Interrupt 11h takes no input; its AX must be the same word that the data area keeps.
        Regs eq;
        pc::int86(0x11, eq);
        EXPECT_EQ(eq.ax & 0x30, d.equipment_bits);
        EXPECT_EQ(eq.ax, bda_word(bda::EQUIPMENT));

        EXPECT_EQ(pc::video_base(), d.video_base);
        EXPECT_EQ(pc::video_size(), d.video_size);
        EXPECT_EQ(bios_mode(), d.mode);
        EXPECT_EQ(bda_word(bda::CRTC_PORT), d.crtc_port);
    }
}

// ---------------------------------------------------------------- modes

struct ModeSet {
    Adapter adapter;
    std::vector<int> modes;  // every mode 00h-14h the card accepts
};

// Modes missing from a row must be refused. The MCGA, for instance, has 11h and 13h but neither
// 12h nor the EGA's 0Dh to 10h.
const ModeSet MODE_SETS[] = {
    {Adapter::MDA, {7}},
    {Adapter::CGA, {0, 1, 2, 3, 4, 5, 6}},
    {Adapter::EGA, {0, 1, 2, 3, 4, 5, 6, 0x0D, 0x0E, 0x0F, 0x10}},
    {Adapter::VGA, {0, 1, 2, 3, 4, 5, 6, 7, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13}},
    {Adapter::MCGA, {0, 1, 2, 3, 4, 5, 6, 0x11, 0x13}},
};

// Tries all modes from 00h to 14h on each card, from a known starting point each time, so that an
// accepted mode cannot influence the check of the next one.
TEST(VideoModes, EachAdapterAcceptsItsModesAndRefusesTheRest) {
    for (const ModeSet& set : MODE_SETS) {
        Session s(testing::machine(set.adapter));
        int start = bios_mode();
        for (int mode = 0; mode <= 0x14; ++mode) {
            SCOPED_TRACE(std::string(name(set.adapter)) + " mode " + std::to_string(mode));
            bool has = std::find(set.modes.begin(), set.modes.end(), mode) != set.modes.end();
            int10(static_cast<uint16_t>(start));  // back to the start mode, screen cleared
            // The marker goes in after the start mode is set, because that set clears the screen.
            // For a refused mode the address computed again below is the same cell, as neither
            // columns nor segment has changed.
            pc::pokew(cell(0, 0), 0x1E41);
            int10(static_cast<uint16_t>(mode));
            if (has) {
                EXPECT_EQ(bios_mode(), mode);
            } else {
                EXPECT_EQ(bios_mode(), start) << "a refused mode changes nothing";
                EXPECT_EQ(pc::peekw(cell(0, 0)), 0x1E41) << "nor clears the screen";
            }
        }
    }
}

// What the data area must hold after a mode set. page_size is in bytes: 80 * 25 * 2 = 4000 is kept
// as 1000h and 40 * 25 * 2 = 2000 as 0800h. cursor_shape has the start line in its high byte and
// the end line in its low byte, and text selects the fill value expected in cleared memory.
struct ModeFields {
    Adapter adapter;
    int mode;
    int columns;
    uint16_t page_size;
    uint16_t cursor_shape;
    uint8_t mode_control;
    uint16_t crtc_port;
    uint8_t rows_minus_1;  // 0 where the BIOS keeps no row count
    uint8_t char_height;   // 0 likewise
    uint32_t video_base;
    bool text;
};

// Bit 5 of the mode control value is the blink bit, set in all the text rows here. Bit 0 stands
// for 80 columns, which is why EGA mode 1 has 28h where mode 3 has 29h.
const ModeFields MODE_FIELDS[] = {
    {Adapter::MDA, 7, 80, 0x1000, 0x0B0C, 0x29, 0x3B4, 0, 0, 0xB0000, true},
    {Adapter::CGA, 0, 40, 0x0800, 0x0607, 0x2C, 0x3D4, 0, 0, 0xB8000, true},
    {Adapter::CGA, 3, 80, 0x1000, 0x0607, 0x29, 0x3D4, 0, 0, 0xB8000, true},
    {Adapter::CGA, 6, 80, 0x4000, 0x0607, 0x1E, 0x3D4, 0, 0, 0xB8000, false},
    {Adapter::EGA, 1, 40, 0x0800, 0x0607, 0x28, 0x3D4, 24, 14, 0xB8000, true},
    {Adapter::EGA, 3, 80, 0x1000, 0x0607, 0x29, 0x3D4, 24, 14, 0xB8000, true},
    {Adapter::EGA, 0x10, 80, 0x8000, 0x0607, 0x29, 0x3D4, 24, 14, 0xB8000, false},
    {Adapter::VGA, 3, 80, 0x1000, 0x0607, 0x29, 0x3D4, 24, 16, 0xB8000, true},
    {Adapter::VGA, 7, 80, 0x1000, 0x0B0C, 0x29, 0x3B4, 24, 16, 0xB0000, true},
    {Adapter::VGA, 0x12, 80, 0xA000, 0x0607, 0x29, 0x3D4, 29, 16, 0xB8000, false},
    {Adapter::VGA, 0x13, 40, 0xFA00, 0x0607, 0x29, 0x3D4, 24, 8, 0xB8000, false},
    {Adapter::MCGA, 3, 80, 0x1000, 0x0607, 0x29, 0x3D4, 24, 16, 0xB8000, true},
};

// Dirties the state first, then sets the mode and expects it all gone. Without the traces, fields
// that are zero at power-on would pass even if the mode set never wrote them.
TEST(VideoModes, SetModeClearsMemoryAndFillsTheDataArea) {
    for (const ModeFields& f : MODE_FIELDS) {
        SCOPED_TRACE(std::string(name(f.adapter)) + " mode " + std::to_string(f.mode));
        Session s(testing::machine(f.adapter));
        // Leave traces the mode set must undo.
        int10(0x0100, 0, 0x0102);
        set_cursor(5, 6);
        // A second page gets a cursor too, so the loop over eight pages proves that positions of
        // pages not displayed are also reset.
        set_cursor(3, 4, 1);
        // Poked straight into the data area, since function 05h would refuse page 1 on a card with
        // a single page such as the MDA.
        pc::pokew(bda::at(bda::PAGE_OFFSET), 0x1000);
        pc::pokeb(bda::at(bda::ACTIVE_PAGE), 1);
        // Base and size are taken before the mode set, because the new mode may place video memory
        // elsewhere, as VGA mode 7 does. The fill counts words, hence the division by 2.
        uint32_t old_size = pc::video_size();
        FarPtr old_base{static_cast<uint16_t>(pc::video_base() >> 4), 0};
        pc::fill_words(old_base, 0x4E58, old_size / 2);

        int10(static_cast<uint16_t>(f.mode));

        EXPECT_EQ(bda_byte(bda::VIDEO_MODE), f.mode);
        EXPECT_EQ(bda_word(bda::COLUMNS), f.columns);
        EXPECT_EQ(bda_word(bda::PAGE_SIZE), f.page_size);
        EXPECT_EQ(bda_word(bda::PAGE_OFFSET), 0);
        EXPECT_EQ(bda_byte(bda::ACTIVE_PAGE), 0);
        // The data area holds one cursor word per page, two bytes apart, so page 3 is at
        // CURSOR_POS + 6.
        for (int page = 0; page < 8; ++page)
            EXPECT_EQ(bda_word(static_cast<uint16_t>(bda::CURSOR_POS + 2 * page)), 0) << page;
        EXPECT_EQ(bda_word(bda::CURSOR_SHAPE), f.cursor_shape);
        EXPECT_EQ(bda_byte(bda::MODE_CONTROL), f.mode_control);
        EXPECT_EQ(bda_word(bda::CRTC_PORT), f.crtc_port);
        EXPECT_EQ(bda_byte(bda::ROWS_MINUS_1), f.rows_minus_1);
        EXPECT_EQ(bda_word(bda::CHAR_HEIGHT), f.char_height);
        EXPECT_EQ(pc::video_base(), f.video_base);

        // Text modes clear to spaces in attribute 07h, graphics modes to zero bits.
        uint16_t expected = f.text ? 0x0720 : 0x0000;
        // Read again, since the mode set may have moved the base; the check covers the whole
        // window of the new mode and not just the displayed page.
        FarPtr base{static_cast<uint16_t>(pc::video_base() >> 4), 0};
        std::vector<uint16_t> memory(pc::video_size() / 2);
        pc::read_words(base, memory.data(), memory.size());
        EXPECT_EQ(std::count(memory.begin(), memory.end(), expected), long(memory.size()))
            << "all of video memory is cleared";
        EXPECT_EQ(pc::stats().stray_writes, 0u);
    }
}

// 83h is mode 3 with bit 7 set. The data area's mode byte stays a plain 3 on both cards, while
// function 0Fh reports the bit on the VGA and not on the CGA. The next set without the bit clears
// memory and the report together.
TEST(VideoModes, BitSevenKeepsMemoryAndTheEgaBiosReportsIt) {
    for (Adapter a : {Adapter::CGA, Adapter::VGA}) {
        SCOPED_TRACE(name(a));
        Session s(testing::machine(a));
        pc::pokew(cell(10, 10), 0x1F41);
        int10(0x0083);
        EXPECT_EQ(pc::peekw(cell(10, 10)), 0x1F41);
        EXPECT_EQ(bda_byte(bda::VIDEO_MODE), 3);
        EXPECT_EQ(bios_mode(), a == Adapter::VGA ? 0x83 : 0x03);
        int10(0x0003);
        EXPECT_EQ(pc::peekw(cell(10, 10)), 0x0720);
        EXPECT_EQ(bios_mode(), 3);
    }
}

// The log must agree with the screen: it survives a mode set that keeps memory and is emptied by
// one that clears it.
TEST(VideoModes, ClearingModeSetEmptiesTheConsoleLog) {
    Session s(testing::machine(Adapter::VGA));
    pc::console_write('A');
    ASSERT_EQ(pc::console_since_clear(), "A") << "the console device keeps what it wrote";
    int10(0x0083);
    EXPECT_FALSE(pc::console_since_clear().empty()) << "memory kept: the text still shows";
    int10(0x0003);
    EXPECT_TRUE(pc::console_since_clear().empty());
}

// ---------------------------------------------------------------- pages

struct Pages {
    Adapter adapter;
    int mode;
    int pages;
};

// In text modes the count is video memory divided by page size, but at most 8. CGA mode 3 has
// 16384 / 4096 = 4 pages; VGA mode 0 would have 32768 / 2048 = 16 and stops at 8.
const Pages PAGES[] = {
    {Adapter::MDA, 7, 1},  {Adapter::CGA, 0, 8},    {Adapter::CGA, 1, 8},  {Adapter::CGA, 3, 4},
    {Adapter::CGA, 4, 1},  {Adapter::EGA, 1, 8},    {Adapter::EGA, 3, 8},  {Adapter::EGA, 0x0D, 8},
    {Adapter::EGA, 0x10, 2}, {Adapter::VGA, 0, 8},  {Adapter::VGA, 3, 8},  {Adapter::VGA, 7, 8},
    {Adapter::VGA, 0x13, 1}, {Adapter::MCGA, 1, 8}, {Adapter::MCGA, 3, 8},
};

// Tests the edge alone: the last page must be accepted and the one after it refused, with the
// earlier page left on display. For CGA mode 3 that is page 3, at offset 3000h, and then page 4.
TEST(VideoPages, EachModeShowsThePagesItsCardHas) {
    for (const Pages& p : PAGES) {
        SCOPED_TRACE(std::string(name(p.adapter)) + " mode " + std::to_string(p.mode));
        Session s(testing::machine(p.adapter, p.mode));
        ASSERT_EQ(bios_mode(), p.mode);
        int10(static_cast<uint16_t>(0x0500 | (p.pages - 1)));
        EXPECT_EQ(bios_page(), p.pages - 1);
        EXPECT_EQ(bda_word(bda::PAGE_OFFSET), (p.pages - 1) * bda_word(bda::PAGE_SIZE));
        int10(static_cast<uint16_t>(0x0500 | p.pages));
        EXPECT_EQ(bios_page(), p.pages - 1) << "a page the mode lacks is refused";
    }
}

// Pages 0 and 2 get different characters and cursors, so what the host shows tells which page it
// reads. Row 4, column 7 in BIOS terms is row 5, column 8 for the host.
TEST(VideoPages, DisplayedPageShowsItsOwnCellsAndCursor) {
    Session s(testing::machine(Adapter::CGA));
    pc::pokew(cell(0, 0, 0), 0x0741);
    pc::pokew(cell(0, 0, 2), 0x0742);
    set_cursor(4, 7, 2);
    set_cursor(1, 1, 0);
    int10(0x0502);
    EXPECT_EQ(host::char_at(1, 1), 'B');
    EXPECT_EQ(host::displayed_page(), 2);
    int row = 0, col = 0;
    host::cursor_position(row, col);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 8);
    set_cursor(2, 2, 0);  // another page's cursor does not move the hardware cursor
    host::cursor_position(row, col);
    EXPECT_EQ(row, 5);
}

// ---------------------------------------------------------------- cursor

TEST(VideoCursor, PositionsAreKeptPerPage) {
    // Every page's position is written before any is read back, so a store shared between pages
    // would show. Page 3 gets row 4, column 6, kept as the word 0406h.
    Session s(testing::machine(Adapter::VGA));
    for (int page = 0; page < 8; ++page) set_cursor(page + 1, 2 * page, page);
    for (int page = 0; page < 8; ++page) {
        EXPECT_EQ(cursor(page), std::make_pair(page + 1, 2 * page)) << page;
        EXPECT_EQ(bda_word(static_cast<uint16_t>(bda::CURSOR_POS + 2 * page)),
                  (page + 1) << 8 | (2 * page));
    }
}

// Separates the shape asked for from the one the card ends up with: the BIOS stores cx as given,
// while start and end are what reaches the card and decide visibility.
struct ShapeCase {
    Adapter adapter;
    uint16_t cx;             // requested start, end
    bool emulation_off;      // data area 0087h bit 0 set first
    bool visible;
    uint8_t start, end;      // as the card is programmed
};

// Without emulation_off the EGA and VGA rows treat 0607h as lines of an 8-line cell and move it to
// the bottom of the real one: 10 to 12 of 14 lines, 12 to 14 of 16. The hidden shape 1000h passes
// unscaled as 16 and 0. A start beyond the end is a split block on the CGA but no cursor on the
// VGA.
const ShapeCase SHAPES[] = {
    {Adapter::CGA, 0x0607, false, true, 6, 7},
    {Adapter::CGA, 0x1000, false, false, 16, 0},   // the library's hidden cursor
    {Adapter::CGA, 0x2007, false, false, 0x20, 7}, // bit 5: cursor off
    {Adapter::CGA, 0x0702, false, true, 7, 2},     // split block on a 6845
    {Adapter::MDA, 0x0B0C, false, true, 11, 12},
    {Adapter::MDA, 0x1000, false, false, 16, 0},
    {Adapter::EGA, 0x0607, false, true, 10, 12},   // scaled to the 14-line cell
    {Adapter::EGA, 0x0607, true, true, 6, 7},
    {Adapter::EGA, 0x1000, false, false, 16, 0},
    {Adapter::VGA, 0x0607, false, true, 12, 14},   // scaled to the 16-line cell
    {Adapter::VGA, 0x000F, true, true, 0, 15},
    {Adapter::VGA, 0x1000, false, false, 16, 0},
    {Adapter::VGA, 0x0702, true, false, 7, 2},     // start below end: no cursor on a VGA
    {Adapter::MCGA, 0x1000, false, false, 16, 0},
};

TEST(VideoCursor, ShapeIsStoredAndDecidesVisibility) {
    for (const ShapeCase& c : SHAPES) {
        SCOPED_TRACE(std::string(name(c.adapter)) + " shape " + std::to_string(c.cx));
        Session s(testing::machine(c.adapter));
        // Must come before the shape call, which consults this bit when it decides whether to
        // scale. The other bits of the byte are kept.
        if (c.emulation_off) pc::pokeb(bda::at(bda::EGA_INFO), bda_byte(bda::EGA_INFO) | 1);
        int10(0x0100, 0, c.cx);
        // For VGA and 0607h this reads back 0607h although the card is programmed with 12 and 14;
        // programs that save and restore the shape rely on getting their own value.
        EXPECT_EQ(int10(0x0300).cx, c.cx) << "read back as given";
        EXPECT_EQ(bda_word(bda::CURSOR_SHAPE), c.cx);
        pc::DisplayState d = pc::display_state();
        EXPECT_EQ(d.cursor_start, c.start);
        EXPECT_EQ(d.cursor_end, c.end);
        EXPECT_EQ(host::cursor_visible(), c.visible);
    }
}

TEST(VideoCursor, GraphicsModesAndOffPageCursorsAreNotShown) {
    Session s(testing::machine(Adapter::VGA));
    EXPECT_TRUE(host::cursor_visible());
    set_cursor(30, 0);  // below the last of 25 rows
    EXPECT_FALSE(host::cursor_visible());
    // Brings the cursor back on screen first, so that the last check depends on the graphics mode
    // and not on the row.
    set_cursor(0, 0);
    int10(0x0013);
    EXPECT_FALSE(host::cursor_visible());
}

// ---------------------------------------------------------------- fonts

struct FontLoad {
    Adapter adapter;
    int mode;
    // Functions 1111h, 1112h and 1114h load the 14-, 8- and 16-line ROM fonts and refit the screen
    // to them; 1101h and 1102h load a font without refitting.
    uint16_t ax;
    int rows;          // after the load
    int char_height;
    uint16_t page_size;
    int pages;         // pages function 05h accepts afterwards
};

// Rows are scan lines divided by font height: 350 / 8 = 43 on the EGA, 400 / 14 = 28 on the VGA.
// The new page size is rows * columns * 2 rounded up to a multiple of 100h: 28 * 80 * 2 = 1180h
// becomes 1200h. Seven such pages fit in 32768 bytes, so the page limit changes with the font. The
// MCGA rows keep 25 rows of 16 lines whichever font is asked for.
const FontLoad FONT_LOADS[] = {
    {Adapter::EGA, 3, 0x1112, 43, 8, 0x1B00, 4},
    {Adapter::EGA, 3, 0x1111, 25, 14, 0x1000, 8},
    {Adapter::EGA, 3, 0x1114, 25, 14, 0x1000, 8},  // no 8x16 font on an EGA
    {Adapter::EGA, 1, 0x1112, 43, 8, 0x0E00, 8},
    {Adapter::VGA, 3, 0x1112, 50, 8, 0x2000, 4},
    {Adapter::VGA, 3, 0x1111, 28, 14, 0x1200, 7},
    {Adapter::VGA, 3, 0x1114, 25, 16, 0x1000, 8},
    {Adapter::VGA, 7, 0x1112, 50, 8, 0x2000, 4},
    {Adapter::VGA, 3, 0x1102, 25, 16, 0x1000, 8},  // loaded, card not reprogrammed
    {Adapter::VGA, 3, 0x1101, 25, 16, 0x1000, 8},
    {Adapter::MCGA, 3, 0x1112, 25, 16, 0x1000, 8},
    {Adapter::MCGA, 3, 0x1114, 25, 16, 0x1000, 8},
    {Adapter::VGA, 0x12, 0x1112, 30, 16, 0xA000, 1},  // graphics: no text font load
};

TEST(VideoFonts, RomFontLoadsSetTheRowCount) {
    for (const FontLoad& f : FONT_LOADS) {
        SCOPED_TRACE(std::string(name(f.adapter)) + " mode " + std::to_string(f.mode) + " AX " +
                     std::to_string(f.ax));
        Session s(testing::machine(f.adapter, f.mode));
        int10(f.ax);
        EXPECT_EQ(bda_byte(bda::ROWS_MINUS_1) + 1, f.rows);
        EXPECT_EQ(bda_word(bda::CHAR_HEIGHT), f.char_height);
        EXPECT_EQ(bda_word(bda::PAGE_SIZE), f.page_size);
        // The host reports 0 text rows in a graphics mode, even though the data area still has a
        // row count.
        EXPECT_EQ(host::screen_rows(), pc::display_state().text ? f.rows : 0);
        // As with plain modes, the last page that fits must be accepted and the next refused, now
        // measured with the page size the font load left behind.
        int10(static_cast<uint16_t>(0x0500 | (f.pages - 1)));
        EXPECT_EQ(bios_page(), f.pages - 1);
        int10(static_cast<uint16_t>(0x0500 | f.pages));
        EXPECT_EQ(bios_page(), f.pages - 1);
        EXPECT_EQ(pc::stats().stray_writes, 0u);
    }
}

TEST(VideoFonts, MdaAndCgaIgnoreFontLoads) {
    for (Adapter a : {Adapter::MDA, Adapter::CGA}) {
        SCOPED_TRACE(name(a));
        Session s(testing::machine(a));
        // An unusual cursor shape serves as a marker: a font load that took effect would replace
        // it, as the VGA test after this one shows with 0607h.
        int10(0x0100, 0, 0x0507);
        for (uint16_t ax : {0x1111, 0x1112, 0x1114}) int10(ax);
        EXPECT_EQ(bda_byte(bda::ROWS_MINUS_1), 0);
        EXPECT_EQ(host::screen_rows(), 25);
        EXPECT_EQ(int10(0x0300).cx, 0x0507);
        EXPECT_EQ(pc::font_block_height(0), 0);
    }
}

// The text must survive the load while the row count doubles to 50. Only a mode set undoes the
// font, after which block 0 reports height 0 again.
TEST(VideoFonts, LoadKeepsTheScreenAndSetsTheFontsCursor) {
    Session s(testing::machine(Adapter::VGA));
    pc::pokew(cell(2, 3), 0x1F58);
    int10(0x1112);
    EXPECT_EQ(pc::font_block_height(0), 8);
    EXPECT_EQ(host::cell_at(3, 4), 0x1F58);
    EXPECT_EQ(int10(0x0300).cx, 0x0607);
    EXPECT_EQ(host::screen_rows(), 50);
    host::row_text(50);  // the last row reads inside video memory
    int10(0x0003);
    EXPECT_EQ(host::screen_rows(), 25) << "a mode set brings back the mode's own font";
    EXPECT_EQ(pc::font_block_height(0), 0);
}

// ---------------------------------------------------------------- scrolling

// A 6-row, 8-column fixture at the top left of the page: row r holds the
// letters of "ABCDEFGH" shifted by r, in attribute 1Eh.
void fill_fixture() {
    // Cell (row, col) holds 'A' + row + col, so row 1 reads "BCDEFGHI". No cell is a space, which
    // lets the scroll test take any space it finds for a blanked cell.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            pc::pokew(cell(row, col), static_cast<uint16_t>(0x1E00 | ('A' + row + col)));
}

// AH is 06h for up or 07h for down, and AL the number of lines, with 0 blanking the window. BH is
// the attribute of blanked cells. CX is the top left corner and DX the bottom right, both
// inclusive, as row and column bytes.
struct ScrollCase {
    const char* what;
    uint16_t ax, bx, cx, dx;  // the window: rows 1-4, columns 2-5
    std::vector<std::string> rows;
};

// Columns 0-1 and 6-7 and rows 0 and 5 lie outside the window and must not change. In "up one",
// row 1 takes columns 2-5 of row 2, "EFGH", between its own "BC" and "HI", giving "BCEFGHHI"; row
// 4 is blanked.
const ScrollCase SCROLLS[] = {
    {"up one", 0x0601, 0x7000, 0x0102, 0x0405,
     {"ABCDEFGH", "BCEFGHHI", "CDFGHIIJ", "DEGHIJJK", "EF    KL", "FGHIJKLM"}},
    {"up two", 0x0602, 0x7000, 0x0102, 0x0405,
     {"ABCDEFGH", "BCFGHIHI", "CDGHIJIJ", "DE    JK", "EF    KL", "FGHIJKLM"}},
    {"down one", 0x0701, 0x7000, 0x0102, 0x0405,
     {"ABCDEFGH", "BC    HI", "CDDEFGIJ", "DEEFGHJK", "EFFGHIKL", "FGHIJKLM"}},
    {"blank with 0", 0x0600, 0x7000, 0x0102, 0x0405,
     {"ABCDEFGH", "BC    HI", "CD    IJ", "DE    JK", "EF    KL", "FGHIJKLM"}},
    {"more lines than the window", 0x0709, 0x7000, 0x0102, 0x0405,
     {"ABCDEFGH", "BC    HI", "CD    IJ", "DE    JK", "EF    KL", "FGHIJKLM"}},
};

TEST(VideoScroll, WindowScrollsMoveRowsAndBlankWithTheGivenAttribute) {
    for (const ScrollCase& c : SCROLLS) {
        SCOPED_TRACE(c.what);
        Session s(testing::machine(Adapter::VGA));
        fill_fixture();
        int10(c.ax, c.bx, c.cx, c.dx);
        for (int row = 0; row < 6; ++row) EXPECT_EQ(chars(row, 0, 8), c.rows[row]) << row;
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (chars(row, col, col + 1) != " ") continue;
                // The attribute is the byte after the character. Fixture cells carry 1Eh, so 70h
                // proves that the blanking used BH.
                EXPECT_EQ(pc::peekb(cell(row, col) + 1), 0x70) << row << "," << col;
            }
        }
    }
}

// The window starts at row 24, column 0, and after clipping is that single row of 40 cells.
// Scrolling one row up by one line leaves it blank, and the stray write count shows that nothing
// beyond memory was touched.
TEST(VideoScroll, WindowIsClippedToTheScreen) {
    Session s(testing::machine(Adapter::CGA, 1));
    for (int col = 0; col < 40; ++col) pc::pokew(cell(24, col), 0x0741);
    int10(0x0601, 0x0700, 0x1800, 0xFFFF);  // bottom right far beyond 40x25
    EXPECT_EQ(chars(24, 0, 40), std::string(40, ' '));
    EXPECT_EQ(pc::stats().stray_writes, 0u);
}

// Functions 06h and 07h use BH for the attribute and so have no room for a page number; they work
// on whichever page is displayed, here page 1.
TEST(VideoScroll, ScrollActsOnTheDisplayedPage) {
    Session s(testing::machine(Adapter::VGA));
    pc::pokew(cell(0, 0, 0), 0x0741);
    pc::pokew(cell(0, 0, 1), 0x0742);
    int10(0x0501);
    int10(0x0600, 0x0700, 0x0000, 0x184F);
    EXPECT_EQ(chars(0, 0, 1, 0), "A");
    EXPECT_EQ(chars(0, 0, 1, 1), " ");
}

// The log empties when the window covers all 25 rows of 80 columns and the line count is 0. A
// window one row short, or a one-line scroll of the full page, leaves it alone.
TEST(VideoScroll, BlankingTheWholePageEmptiesTheConsoleLog) {
    Session s(testing::machine(Adapter::VGA));
    pc::console_write('A');
    ASSERT_EQ(pc::console_since_clear(), "A") << "the console device keeps what it wrote";
    int10(0x0600, 0x0700, 0x0000, 0x174F);  // 24 rows only
    EXPECT_FALSE(pc::console_since_clear().empty());
    int10(0x0601, 0x0700, 0x0000, 0x184F);  // a scroll, not a blank
    EXPECT_FALSE(pc::console_since_clear().empty());
    int10(0x0600, 0x0700, 0x0000, 0x184F);
    EXPECT_TRUE(pc::console_since_clear().empty());
}

// ---------------------------------------------------------------- characters

TEST(VideoCharacters, WriteAndReadAtTheCursor) {
    Session s(testing::machine(Adapter::VGA));
    set_cursor(3, 78);
    // The four cells are columns 78 and 79 of row 3, then 0 and 1 of row 4. Column 2 of row 4 is
    // checked as the first cell past the run.
    int10(0x0941, 0x001E, 4);  // 'A' in 1Eh, four times: runs on into row 4
    EXPECT_EQ(cursor(), std::make_pair(3, 78)) << "the cursor stays";
    EXPECT_EQ(pc::peekw(cell(3, 79)), 0x1E41);
    EXPECT_EQ(pc::peekw(cell(4, 1)), 0x1E41);
    EXPECT_EQ(pc::peekw(cell(4, 2)), 0x0720);
    set_cursor(4, 0);
    int10(0x0A42, 0x0000, 2);  // 'B', attribute kept
    EXPECT_EQ(pc::peekw(cell(4, 0)), 0x1E42);
    EXPECT_EQ(pc::peekw(cell(4, 1)), 0x1E42);
    EXPECT_EQ(pc::peekw(cell(4, 2)), 0x0720);
    // The cursor is still at row 4, column 0, since the write did not move it. AH returns the
    // attribute, AL the character.
    EXPECT_EQ(int10(0x0800).ax, 0x1E42);
}

TEST(VideoCharacters, RunsStopAtTheEndOfThePage) {
    Session s(testing::machine(Adapter::CGA));
    // Page 3 is the last of the CGA's four in mode 3. Its last cell lies at 3000h + (24 * 80 + 79)
    // * 2 = 3F9Eh, close to the end of the 4000h bytes of memory, so a run of FFFFh has to be cut
    // after one character.
    set_cursor(24, 79, 3);  // last cell of the last page
    int10(0x0958, 0x0370, 0xFFFF);
    EXPECT_EQ(pc::peekw(cell(24, 79, 3)), 0x7058);
    set_cursor(24, 79, 0);
    int10(0x0958, 0x0070, 10);
    EXPECT_EQ(pc::peekw(cell(0, 0, 1)), 0x0720) << "page 1 untouched";
    EXPECT_EQ(pc::stats().stray_writes, 0u);
}

TEST(VideoCharacters, ReadsThePageGivenInBh) {
    Session s(testing::machine(Adapter::EGA));
    pc::pokew(cell(2, 2, 5), 0x4F5A);
    set_cursor(2, 2, 5);
    EXPECT_EQ(int10(0x0800, 0x0500).ax, 0x4F5A);
    // Page 0's own cursor is still at the top left, over a blank cell, so the answer depends on
    // the page in BH and not on the last cursor set.
    EXPECT_EQ(int10(0x0800, 0x0000).ax, 0x0720);
    int10(0x000D);  // mode 0Dh: graphics, no cells
    EXPECT_EQ(int10(0x0800).ax, 0x0000);
}

// ---------------------------------------------------------------- teletype

TEST(VideoTeletype, ControlCharactersMoveTheCursor) {
    Session s(testing::machine(Adapter::VGA));
    // Gives the first cell an attribute other than 07h, so that a teletype write replacing
    // attributes would show.
    pc::pokew(cell(0, 0), 0x1E20);
    // The carriage return goes back to column 0 without erasing, so 'C' lands on 'A' and 'B'
    // stays.
    tty("AB\rC");
    EXPECT_EQ(chars(0, 0, 3), "CB ");
    EXPECT_EQ(pc::peekb(cell(0, 0) + 1), 0x1E) << "the cell keeps its attribute";
    EXPECT_EQ(cursor(), std::make_pair(0, 1));
    tty("\b\b\b");
    EXPECT_EQ(cursor(), std::make_pair(0, 0)) << "backspace stops at the line start";
    EXPECT_EQ(chars(0, 0, 2), "CB") << "and erases nothing";
    tty("\n\n");
    EXPECT_EQ(cursor(), std::make_pair(2, 0)) << "line feed keeps the column";
    // Bells are compared with an earlier reading, so the check does not assume the counter's
    // starting value.
    uint64_t bells = pc::bell_count();
    tty("x\a\a");
    EXPECT_EQ(pc::bell_count(), bells + 2);
    EXPECT_EQ(cursor(), std::make_pair(2, 1)) << "a bell neither writes nor moves";
    EXPECT_EQ(chars(2, 0, 2), "x ");
}

// From column 38, 'x' and 'y' fill the last two cells of row 24. The page then scrolls and 'z'
// starts the new bottom row, which is why "xy" is found on row 23.
TEST(VideoTeletype, WrapsAtTheLineEndAndScrollsAtTheBottom) {
    Session s(testing::machine(Adapter::CGA, 1));  // 40 columns
    tty("top");
    set_cursor(24, 38);
    pc::pokeb(cell(24, 0) + 1, 0x4E);  // the attribute the new line takes
    tty("xyz");
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
    EXPECT_EQ(chars(23, 38, 40), "xy");
    EXPECT_EQ(chars(24, 0, 40), "z" + std::string(39, ' '));
    EXPECT_EQ(pc::peekb(cell(24, 5) + 1), 0x4E);
    EXPECT_EQ(chars(0, 0, 3), "   ") << "the top row scrolled off";
    // A line feed on the bottom row scrolls instead of moving the cursor down, so 'z' rises to row
    // 23.
    tty("\r\n");
    EXPECT_EQ(cursor(), std::make_pair(24, 0));
    EXPECT_EQ(chars(23, 0, 1), "z");
}

TEST(VideoTeletype, WritesAndScrollsThePageInBh) {
    Session s(testing::machine(Adapter::VGA));
    pc::pokew(cell(0, 0, 0), 0x0741);
    pc::pokew(cell(0, 0, 2), 0x0742);
    // Page 2's cursor is placed on its bottom row, so the line feed must scroll that page although
    // page 0 is on display.
    set_cursor(24, 0, 2);
    tty("\nQ", 2);
    EXPECT_EQ(cursor(2), std::make_pair(24, 1));
    EXPECT_EQ(chars(24, 0, 1, 2), "Q");
    EXPECT_EQ(chars(0, 0, 1, 2), " ") << "page 2 scrolled";
    EXPECT_EQ(chars(0, 0, 1, 0), "A") << "page 0 did not";
    int row = 0, col = 0;
    host::cursor_position(row, col);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(1, 1)) << "the displayed cursor stays";
}

// ---------------------------------------------------------------- blink, print screen

TEST(VideoAttributes, BlinkToggleOnEgaClassCardsOnly) {
    for (Adapter a : {Adapter::CGA, Adapter::EGA, Adapter::VGA, Adapter::MCGA}) {
        SCOPED_TRACE(name(a));
        Session s(testing::machine(a));
        EXPECT_TRUE(host::blink_enabled());
        int10(0x1003, 0x0000);
        bool toggles = a != Adapter::CGA;
        EXPECT_EQ(host::blink_enabled(), !toggles);
        EXPECT_EQ((bda_byte(bda::MODE_CONTROL) & 0x20) == 0, toggles);
        int10(0x1003, 0x0001);
        EXPECT_TRUE(host::blink_enabled());
        EXPECT_NE(bda_byte(bda::MODE_CONTROL) & 0x20, 0);
    }
}

// Function 12h with BL = 20h replaces the interrupt 05h vector. The interrupt is then raised on
// all three cards, and the count rises only where the replacement was installed.
TEST(VideoAttributes, AlternatePrintScreenIsSelectedByTheEgaBios) {
    for (Adapter a : {Adapter::CGA, Adapter::EGA, Adapter::VGA}) {
        SCOPED_TRACE(name(a));
        Session s(testing::machine(a));
        FarPtr before = pc::get_vector(0x05);
        int10(0x1200, 0x0020);
        bool selected = a != Adapter::CGA;
        EXPECT_EQ(!(pc::get_vector(0x05) == before), selected);
        Regs r;
        pc::int86(0x05, r);
        EXPECT_EQ(pc::print_screen_count(), selected ? 1u : 0u);
    }
}

// ---------------------------------------------------------------- status port

// Retrace at the start of every frame: the frame and retrace lengths per card.
struct Timing {
    Adapter adapter;
    uint64_t frame_ns;
};
// The frames last 1/60 s on the CGA and EGA and 1/70 s on the VGA and MCGA. The MDA is absent
// because it does not answer at port 3DAh.
const Timing TIMINGS[] = {
    {Adapter::CGA, 16'666'667},
    {Adapter::EGA, 16'666'667},
    {Adapter::VGA, 14'285'714},
    {Adapter::MCGA, 14'285'714},
};
// Retrace fills the first 1.2 ms of a frame, from its starting instant up to but not including
// this offset.
constexpr uint64_t RETRACE_NS = 1'200'000;

// The library's wait: retrace over, then the next one begun.
void retrace_wait() {
    // Bit 3 of the port is vertical retrace. The first loop lets a retrace already under way
    // finish; without it a call made in mid-retrace would return at once instead of at the start
    // of the next one. Interrupts are off meanwhile, so no handler runs between two reads.
    pc::cli();
    while (pc::inp(0x3DA) & 0x08) {
    }
    while (!(pc::inp(0x3DA) & 0x08)) {
    }
    pc::sti();
}

TEST(VideoStatusPort, VerticalRetraceFollowsTheClock) {
    for (const Timing& t : TIMINGS) {
        SCOPED_TRACE(name(t.adapter));
        Session s(testing::machine(t.adapter), 0);  // reads cost no time
        struct Sample {
            uint64_t at;
            bool retrace;
        };
        // Times must not decrease, as the step is an unsigned difference from the current time.
        // Each sample outside retrace follows a read inside that frame's retrace, so no unseen
        // retrace is left over to be reported late.
        const Sample samples[] = {
            {0, true},
            {RETRACE_NS - 1, true},
            {RETRACE_NS, false},
            {t.frame_ns - 1, false},
            {t.frame_ns, true},
            {5 * t.frame_ns + RETRACE_NS / 2, true},
            {5 * t.frame_ns + RETRACE_NS + 1, false},
        };
        for (const Sample& sample : samples) {
            s->advance(sample.at - pc::now_ns());
            pc::activity();  // each sample stands alone, not an idle run
            EXPECT_EQ((pc::inp(0x3DA) & 0x08) != 0, sample.retrace) << sample.at;
        }
    }
}

// A host on the real clock may let the program run again only after a
// retrace has ended; the program, which on the PC polls the port without a
// break, still sees that retrace (once), so a wait costs one frame, not two.
TEST(VideoStatusPort, ARetraceBegunBetweenTwoReadsIsSeenByTheSecond) {
    constexpr uint64_t FRAME = 16'666'667;
    Session s(testing::machine(Adapter::CGA), 0);
    struct Read {
        uint64_t at;
        bool retrace;
        const char* why;
    };
    // The second read comes 500,000 ns after its retrace ended, but the previous read was before
    // that retrace began, so it still reports it. The third read falls in the same frame and gets
    // false. The last read looks back over the retrace that began at 4 * FRAME.
    const Read reads[] = {
        {RETRACE_NS + 10, false, "after the first retrace"},
        {FRAME + RETRACE_NS + 500'000, true, "the next retrace began since: seen late"},
        {FRAME + RETRACE_NS + 600'000, false, "and only once"},
        {FRAME + RETRACE_NS + 700'000, false, "no retrace since"},
        {3 * FRAME + 100, true, "two frames later, in a retrace"},
        {3 * FRAME + RETRACE_NS + 5, false, "that one over"},
        {5 * FRAME - 1, true, "a retrace began and ended between the reads"},
    };
    for (const Read& r : reads) {
        s->advance(r.at - pc::now_ns());
        pc::activity();
        EXPECT_EQ((pc::inp(0x3DA) & 0x08) != 0, r.retrace) << r.why;
    }
}

TEST(VideoStatusPort, DisplayEnableBitTogglesWithinEachFrame) {
    Session s(testing::machine(Adapter::CGA), 0);
    // The 200 reads, 1 microsecond apart, run from about 1.2 to 1.4 ms into a frame of 16.7 ms.
    // They span several scan lines and stay clear of the next vertical retrace, so bit 3 must
    // remain 0.
    s->advance(RETRACE_NS + 1000);  // out of vertical retrace
    int ones = 0, zeros = 0;
    for (int i = 0; i < 200; ++i) {
        pc::activity();
        uint8_t status = pc::inp(0x3DA);
        EXPECT_EQ(status & 0x08, 0);
        (status & 0x01 ? ones : zeros)++;
        s->advance(1000);
    }
    EXPECT_GT(ones, 0) << "horizontal blanking seen";
    EXPECT_GT(zeros, ones) << "the display is on most of each line";
    // Steps to the exact start of the next frame, where retrace begins: from 1,401,000 ns that is
    // 15,265,667 ns further.
    s->advance(16'666'667 - pc::now_ns() % 16'666'667);
    EXPECT_EQ(pc::inp(0x3DA) & 0x09, 0x09) << "off during vertical retrace";
}

TEST(VideoStatusPort, WaitingForRetraceIdlesToTheNextEdgeAndCountsOnce) {
    Session s(testing::machine(Adapter::CGA));
    retrace_wait();  // at power-on a retrace is in progress: wait it out, then the next
    EXPECT_EQ(pc::now_ns(), 16'666'667u + 1000) << "the edge, plus the read that saw it";
    EXPECT_EQ(pc::stats().retrace_waits, 1u);
    EXPECT_LT(pc::stats().polls, 20u) << "idle jumps, not a poll per microsecond";
    // Eight more waits end at frame 9 plus the same single read of 1000 ns. Read costs do not add
    // up from wait to wait, because each wait is tied to the clock's next edge.
    for (int i = 0; i < 8; ++i) retrace_wait();
    EXPECT_EQ(pc::stats().retrace_waits, 9u);
    EXPECT_EQ(pc::now_ns(), 9 * 16'666'667u + 1000);
}

TEST(VideoStatusPort, OnlyATransitionToRetraceCounts) {
    Session s(testing::machine(Adapter::VGA), 0);
    pc::inp(0x3DA);  // in retrace at power-on: nothing waited for
    pc::inp(0x3DA);
    EXPECT_EQ(pc::stats().retrace_waits, 0u);
    s->advance(RETRACE_NS);
    pc::inp(0x3DA);
    // Lands 100 ns into frame 3. The retraces of frames 1 and 2 passed without a read, and the
    // count still goes up by one: it counts changes seen by reads, not frames.
    s->advance(3 * 14'285'714 - RETRACE_NS + 100);  // several frames later, in retrace again
    pc::inp(0x3DA);
    EXPECT_EQ(pc::stats().retrace_waits, 1u);
}

// The port reads as FFh and is not counted as a poll. FFh has bit 3 set, so retrace_wait must not
// be used on this card: its first loop would not end.
TEST(VideoStatusPort, MonochromeAdapterHasNoColourStatusPort) {
    Session s(testing::machine(Adapter::MDA));
    EXPECT_EQ(pc::inp(0x3DA), 0xFF);
    EXPECT_EQ(pc::stats().polls, 0u);
}

// ---------------------------------------------------------------- memory bounds

TEST(VideoMemory, NoServiceWritesOutsideVideoMemory) {
    for (Adapter a : {Adapter::MDA, Adapter::CGA, Adapter::EGA, Adapter::VGA, Adapter::MCGA}) {
        SCOPED_TRACE(name(a));
        Session s(testing::machine(a));
        for (int mode = 0; mode <= 0x14; ++mode) {
            int10(static_cast<uint16_t>(mode));
            // The 8-line font is loaded again at the end, so the change from a tall font back to
            // the short one is covered as well.
            for (uint16_t font : {0x1112, 0x1111, 0x1114, 0x1112}) {
                int10(font);
                for (int page = 0; page < 8; ++page) {
                    int10(static_cast<uint16_t>(0x0500 | page));
                    // Row and column 255 lie outside every screen size here, so the two character
                    // runs start from a cursor that is already off the page.
                    set_cursor(0xFF, 0xFF, page);
                    int10(0x0958, static_cast<uint16_t>(page << 8 | 0x70), 0xFFFF);
                    int10(0x0A58, static_cast<uint16_t>(page << 8), 0xFFFF);
                    // Row 60 is below even the 50-row screen. Teletype output must cope with that
                    // start, including the wrap and the line feed.
                    set_cursor(60, 70, page);
                    tty("line\r\n\twrap and scroll", page);
                    int10(0x0603, 0x0700, 0x0000, 0xFFFF);
                    int10(0x0703, 0x0700, 0x0000, 0xFFFF);
                }
            }
        }
        // Looked at once per card, after all its modes, so a failure names the card but not the
        // mode or service.
        EXPECT_EQ(pc::stats().stray_writes, 0u);
    }
}

}  // namespace
}  // namespace vyx
