// The video context: detection per adapter, the text flag and row count,
// pages, the exit routine and the cell address formula.
#include <gtest/gtest.h>

#include "tests/video/video_fixture.h"

namespace vyx {
namespace {

using pc::Adapter;
using testing::machine;
using testing::Session;

int bios_calls(uint8_t ah) { return static_cast<int>(pc::stats().int86_calls[0x10][ah]); }

struct Detection {
    Adapter adapter;
    int start_mode;
    int klass;
    unsigned segment;
    int snow;
};

TEST(VideoInit, DetectsEachAdapterOnceWithItsSegmentAndSnowFlag) {
    const Detection cases[] = {
        {Adapter::MDA, -1, ADAPTER_MDA, 0xB000, 0}, {Adapter::CGA, -1, ADAPTER_CGA, 0xB800, 1},
        {Adapter::CGA, 1, ADAPTER_CGA, 0xB800, 1},  {Adapter::EGA, -1, ADAPTER_EGA, 0xB800, 0},
        {Adapter::VGA, -1, ADAPTER_VGA, 0xB800, 0}, {Adapter::MCGA, -1, ADAPTER_VGA, 0xB800, 0},
    };
    for (const Detection& c : cases) {
        SCOPED_TRACE(pc::adapter_name(c.adapter));
        Session pc(machine(c.adapter, c.start_mode));
        EXPECT_EQ(video_ready(), 0);
        int rows = 0, cols = 0;
        EXPECT_EQ(video_query(&rows, &cols), 1);
        EXPECT_EQ(video_ready(), 1);
        EXPECT_EQ(video.adapter, c.klass);
        EXPECT_EQ(get_video_seg(), c.segment);
        EXPECT_EQ(video.snow, c.snow);
        EXPECT_EQ(rows, 25);
        // Detection is not repeated by later queries.
        int detect_calls = bios_calls(0x1A) + bios_calls(0x12);
        video_query(&rows, &cols);
        EXPECT_EQ(bios_calls(0x1A) + bios_calls(0x12), detect_calls);
    }
}

// A display-combination BIOS that answers with an active display code of
// its own, everything else going to the real BIOS.
pc::FarPtr real_video_bios;
uint8_t answered_display_code;
void display_code_bios(pc::Regs& r) {
    if (r.ax == 0x1A00) {
        r.set_al(0x1A);
        r.set_bl(answered_display_code);
        return;
    }
    pc::call_far(real_video_bios, r);
}

TEST(VideoInit, DisplayCodesChooseTheSegmentAndUnknownCodesFollowTheMode) {
    struct Case {
        uint8_t code;
        int start_mode;
        unsigned segment;
    };
    const Case cases[] = {
        {0x07, 7, 0xB000},  // VGA monochrome
        {0x0B, 7, 0xB000},  // MCGA monochrome
        {0x08, 3, 0xB800},  // VGA colour
        {0x0C, 3, 0xB800},  // MCGA analog colour
        {0x05, 7, 0xB000},  // not a VGA code: taken from the monochrome mode
        {0x04, 3, 0xB800},  //   and from a colour mode
        {0xFF, 1, 0xB800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(int(c.code)));
        Session pc(machine(Adapter::VGA, c.start_mode));
        real_video_bios = pc::get_vector(0x10);
        answered_display_code = c.code;
        pc::set_vector(0x10, pc::install_handler(display_code_bios));
        video_init(0);
        EXPECT_EQ(video.adapter, ADAPTER_VGA);
        EXPECT_EQ(get_video_seg(), c.segment);
    }
}

int exit_routine_runs = 0;
void count_exit() { ++exit_routine_runs; }

TEST(VideoInit, RegistersTheExitRoutineOnlyWhenAsked) {
    for (int register_exit : {0, 1}) {
        exit_routine_runs = 0;
        {
            Session pc;
            video_exit_routine = count_exit;
            video_init(register_exit);
        }
        video_exit_routine = nullptr;
        EXPECT_EQ(exit_routine_runs, register_exit);
    }
}

TEST(VideoInit, WorkingPageStartsAsTheDisplayedPage) {
    Session pc(machine(Adapter::EGA));
    pc::Regs r;
    r.ax = 0x0502;  // show page 2 before the library starts
    pc::int86(0x10, r);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    EXPECT_EQ(get_page(), 2);
    EXPECT_EQ(video.row_bytes, 160);
}

TEST(VideoQuery, FollowsTheModeAndAnswersTextOnlyForTextModes) {
    struct Case {
        Adapter adapter;
        int mode;
        int text;
        int cols;
        int rows;
    };
    const Case cases[] = {
        {Adapter::VGA, 0, 1, 40, 25},     {Adapter::VGA, 1, 1, 40, 25},
        {Adapter::VGA, 2, 1, 80, 25},     {Adapter::VGA, 3, 1, 80, 25},
        {Adapter::VGA, 4, 0, 40, 25},     {Adapter::VGA, 5, 0, 40, 25},
        {Adapter::VGA, 6, 0, 80, 25},     {Adapter::VGA, 7, 1, 80, 25},
        {Adapter::VGA, 0x13, 0, 40, 25},  {Adapter::VGA, 0x12, 0, 80, 30},
        {Adapter::EGA, 0x0D, 0, 40, 25},  {Adapter::EGA, 0x10, 0, 80, 25},
        {Adapter::MDA, 7, 1, 80, 25},     {Adapter::CGA, 6, 0, 80, 25},
        {Adapter::MCGA, 0x11, 0, 80, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " mode " + std::to_string(c.mode));
        Session pc(machine(c.adapter));
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        set_mode(c.mode);
        EXPECT_EQ(video_query(&rows, &cols), c.text);
        EXPECT_EQ(video.mode, c.mode);
        EXPECT_EQ(cols, c.cols);
        EXPECT_EQ(video.row_bytes, c.cols * 2);
        EXPECT_EQ(rows, c.rows) << "rows are stored even outside text modes";
    }
}

// A handler a program puts on interrupt 10h sees every mode query, and its
// answer is the one followed: here a graphics mode, in which nothing is
// drawn, and then the text mode again once the BIOS's own vector is back.
// Each query is one function 0Fh call, through the handler or not.
pc::FarPtr bios_vector;
int hooked_queries = 0;
void graphics_answering_bios(pc::Regs& r) {
    if (r.ah() == 0x0F) {
        ++hooked_queries;
        r.ax = 0x2813;  // 40 columns, mode 13h
        r.set_bh(0);
        return;
    }
    pc::call_far(bios_vector, r);
}

TEST(VideoQuery, FollowsAHandlerOnTheVideoInterruptAndCountsEachQuery) {
    Session pc(machine(Adapter::VGA));
    int rows = 0, cols = 0;
    ASSERT_EQ(video_query(&rows, &cols), 1);
    const int before = bios_calls(0x0F);
    EXPECT_EQ(video_query(&rows, &cols), 1);
    EXPECT_EQ(bios_calls(0x0F), before + 1);

    bios_vector = pc::get_vector(0x10);
    hooked_queries = 0;
    pc::set_vector(0x10, pc::install_handler(graphics_answering_bios));
    EXPECT_EQ(video_query(&rows, &cols), 0);
    EXPECT_EQ(cols, 40);
    EXPECT_EQ(wopen(2, 2, 5, 10), nullptr) << "nothing opens in a graphics mode";
    EXPECT_EQ(hooked_queries, 2);
    EXPECT_EQ(bios_calls(0x0F), before + 3);

    pc::set_vector(0x10, bios_vector);
    EXPECT_EQ(video_query(&rows, &cols), 1);
    EXPECT_EQ(cols, 80);
    EXPECT_EQ(hooked_queries, 2);
    EXPECT_EQ(bios_calls(0x0F), before + 4);
}

// Each query reads the BIOS afresh: whatever changed in the data area, the
// interrupt vector or the context's own data-area addresses since the last
// one is what the next one answers, and it is always one mode query. The
// EGA BIOS (EGA and VGA, not the MCGA) carries the "memory kept" bit of its
// information byte in the mode, which then is no text mode; the cases go
// from one card to another so the machine's view of its BIOS must follow.
void chaining_bios(pc::Regs& r) { pc::call_far(bios_vector, r); }

TEST(VideoQuery, EachQueryFollowsWhatChangedSinceTheLastOne) {
    struct Case {
        const char* what;
        Adapter adapter;
        void (*change)();
        int text, rows, cols, mode;
    };
    const Case cases[] = {
        {"nothing", Adapter::VGA, [] {}, 1, 25, 80, 3},
        {"mode byte 13h", Adapter::VGA, [] { pc::pokeb(pc::bda::at(pc::bda::VIDEO_MODE), 0x13); },
         0, 25, 80, 0x13},
        {"mode byte 7", Adapter::VGA, [] { pc::pokeb(pc::bda::at(pc::bda::VIDEO_MODE), 7); }, 1, 25,
         80, 7},
        {"columns 40", Adapter::VGA, [] { pc::pokew(pc::bda::at(pc::bda::COLUMNS), 40); }, 1, 25,
         40, 3},
        {"rows byte 42", Adapter::EGA, [] { pc::pokeb(pc::bda::at(pc::bda::ROWS_MINUS_1), 42); }, 1,
         43, 80, 3},
        {"rows byte 42", Adapter::CGA, [] { pc::pokeb(pc::bda::at(pc::bda::ROWS_MINUS_1), 42); }, 1,
         25, 80, 3},
        {"memory kept", Adapter::VGA, [] { pc::pokeb(pc::bda::at(pc::bda::EGA_INFO), 0x80); }, 0,
         25, 80, 0x83},
        {"memory kept", Adapter::CGA, [] { pc::pokeb(pc::bda::at(pc::bda::EGA_INFO), 0x80); }, 1,
         25, 80, 3},
        {"memory kept", Adapter::MCGA, [] { pc::pokeb(pc::bda::at(pc::bda::EGA_INFO), 0x80); }, 1,
         25, 80, 3},
        {"memory kept", Adapter::EGA, [] { pc::pokeb(pc::bda::at(pc::bda::EGA_INFO), 0x80); }, 0,
         25, 80, 0x83},
        // The rows read where the context's address now points: video memory
        // (the attribute 07h of the top left cell) and unmapped memory (FFh).
        {"rows cell in video memory", Adapter::VGA,
         [] {
             video.rows_cell = {0xB800, 1};
         },
         1, 8, 80, 3},
        {"rows cell unmapped", Adapter::VGA,
         [] {
             video.rows_cell = {0xA000, 0};
         },
         1, 256, 80, 3},
        {"rows cell a word away", Adapter::VGA,
         [] {
             video.rows_cell = {0x0040, 0x4A};
         },
         1, 81, 80, 3},
        {"a handler that chains", Adapter::VGA,
         [] {
             bios_vector = pc::get_vector(0x10);
             pc::set_vector(0x10, pc::install_handler(chaining_bios));
         },
         1, 25, 80, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + ", " + c.what);
        Session pc(machine(c.adapter));
        int rows = 0, cols = 0;
        ASSERT_EQ(video_query(&rows, &cols), 1);
        c.change();
        const int before = bios_calls(0x0F);
        EXPECT_EQ(video_query(&rows, &cols), c.text);
        EXPECT_EQ(bios_calls(0x0F), before + 1) << "one mode query";
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cols, c.cols);
        EXPECT_EQ(video.columns, c.cols);
        EXPECT_EQ(video.row_bytes, c.cols * 2);
        EXPECT_EQ(video.mode, c.mode);
        EXPECT_EQ(video.text, c.text);
        if (c.text == 1) {
            EXPECT_EQ(get_video_seg(), c.mode == 7 ? 0xB000u : 0xB800u);
        }
    }
}

TEST(VideoQuery, RowsFollowTheBiosOnlyFromEgaUp) {
    struct Case {
        Adapter adapter;
        int font_height;
        int rows_after;
    };
    const Case cases[] = {
        {Adapter::MDA, 8, 25},  {Adapter::CGA, 8, 25},   {Adapter::CGA, 14, 25},
        {Adapter::EGA, 8, 43},  {Adapter::EGA, 14, 25},  {Adapter::EGA, 16, 25},
        {Adapter::VGA, 8, 50},  {Adapter::VGA, 14, 28},  {Adapter::VGA, 16, 25},
        {Adapter::MCGA, 8, 25}, {Adapter::MCGA, 14, 25}, {Adapter::MCGA, 16, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " font 8x" +
                     std::to_string(c.font_height));
        Session pc(machine(c.adapter));
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        EXPECT_EQ(rows, 25);
        set_font_rows(0, c.font_height);
        video_query(&rows, &cols);
        EXPECT_EQ(rows, c.rows_after);
        set_font_rows(0, c.adapter == Adapter::VGA ? 16 : 14);
        video_query(&rows, &cols);
        EXPECT_EQ(rows, 25) << "back to 25 rows";
    }
}

TEST(VideoQuery, AVgaSwitchedBetweenMonochromeAndColourWritesWhereTheTextIs) {
    for (int start_mode : {3, 7}) {
        SCOPED_TRACE(start_mode);
        Session pc(machine(Adapter::VGA, start_mode));
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        int other = start_mode == 7 ? 3 : 7;
        for (int mode : {other, start_mode}) {
            set_mode(mode);
            EXPECT_EQ(qputs(2, 3, 7, 0, "seen"), 1);
            EXPECT_EQ(get_video_seg(), mode == 7 ? 0xB000u : 0xB800u);
            EXPECT_EQ(host::char_at(2, 3), 's') << "mode " << mode;
            EXPECT_EQ(pc::stats().stray_writes, 0u);
        }
    }
}

TEST(VideoQuery, RowsOfACgaStayAt25WhateverTheDataAreaSays) {
    Session pc(machine(Adapter::CGA));
    pc::pokeb(pc::bda::at(pc::bda::ROWS_MINUS_1), 42);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    EXPECT_EQ(rows, 25);
}

// Which pages set_page and show_page accept: 0 to `highest`, nothing when
// `highest` is -1.
struct PageCase {
    Adapter adapter;
    int mode;
    int highest;
};

TEST(Pages, EachModeAndAdapterAcceptsItsPagesOnly) {
    const PageCase cases[] = {
        {Adapter::MDA, 7, -1},    {Adapter::CGA, 0, 7},     {Adapter::CGA, 1, 7},
        {Adapter::CGA, 2, 3},     {Adapter::CGA, 3, 3},     {Adapter::CGA, 4, -1},
        {Adapter::EGA, 1, 15},    {Adapter::EGA, 3, 7},     {Adapter::VGA, 7, -1},
        {Adapter::EGA, 0x0D, -1}, {Adapter::VGA, 0, 15},    {Adapter::VGA, 2, 7},
        {Adapter::VGA, 3, 7},     {Adapter::VGA, 0x13, -1}, {Adapter::MCGA, 1, 15},
        {Adapter::MCGA, 3, 7},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)) + " mode " + std::to_string(c.mode));
        Session pc(machine(c.adapter, c.mode));
        int cols = 0, mode = 0, page = 0;
        get_mode(&cols, &mode, &page);
        ASSERT_EQ(mode, c.mode);
        for (int p = -1; p <= 16; ++p) {
            bool accepted = p >= 0 && p <= c.highest;
            int work_before = get_page();
            int shown_before = get_mode(&cols, &mode, &page);
            int select_calls = bios_calls(0x05);
            EXPECT_EQ(set_page(p), accepted ? 1 : 0) << "page " << p;
            EXPECT_EQ(get_page(), accepted ? p : work_before) << "page " << p;
            EXPECT_EQ(get_mode(&cols, &mode, &page), shown_before) << "set_page shows nothing";

            show_page(p);
            EXPECT_EQ(bios_calls(0x05), select_calls + (accepted ? 1 : 0)) << "page " << p;
            // The BIOS itself has 8 pages of 40 columns: it ignores the rest.
            bool shown = accepted && p < 8;
            EXPECT_EQ(get_mode(&cols, &mode, &page), shown ? p : shown_before) << "page " << p;
            EXPECT_EQ(get_page(), accepted ? p : work_before) << "show_page keeps the working page";
        }
    }
}

TEST(CellAddress, FollowsTheWorkingPageThePageSizeAndTheColumns) {
    Session pc(machine(Adapter::VGA, 3));
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    unsigned page_size = get_page_size();
    EXPECT_EQ(page_size, pc::peekw(pc::bda::at(pc::bda::PAGE_SIZE)));
    EXPECT_EQ(cell_offset(1, 1, 0), 0);
    EXPECT_EQ(cell_offset(2, 3, 1), page_size + 160 + 4);
    EXPECT_EQ(cell_offset(25, 80, 0), 24 * 160 + 79 * 2);
    // 16-bit unsigned arithmetic: the offset wraps.
    EXPECT_EQ(cell_offset(1, 1, 16), static_cast<uint16_t>(16 * page_size));
    EXPECT_EQ(cell_offset(0, 1, 0), static_cast<uint16_t>(-160));
    set_page(2);
    EXPECT_EQ(cell_address(1, 2, get_page()),
              (pc::FarPtr{0xB800, static_cast<uint16_t>(2 * page_size + 2)}));

    set_mode(1);
    video_query(&rows, &cols);
    EXPECT_EQ(video.row_bytes, 80);
    EXPECT_EQ(cell_offset(2, 1, 0), 80);
    EXPECT_EQ(get_page_size(), pc::peekw(pc::bda::at(pc::bda::PAGE_SIZE))) << "read anew";
}

// The page size is read anew each time from where the context says it
// lies: the data area's word (before the context is set up too), or any
// other address a program has put there.
TEST(CellAddress, ThePageSizeIsReadWhereTheContextPointsEachTime) {
    struct Case {
        const char* what;
        bool set_up;
        void (*change)();
        unsigned page_size;
    };
    const Case cases[] = {
        {"the data area, not set up", false, [] {}, 0x1000},
        {"the data area, poked, not set up", false,
         [] { pc::pokew(pc::bda::at(pc::bda::PAGE_SIZE), 0x0FA0); }, 0x0FA0},
        {"the data area", true, [] {}, 0x1000},
        {"the data area, poked", true, [] { pc::pokew(pc::bda::at(pc::bda::PAGE_SIZE), 0x2000); },
         0x2000},
        {"the columns word", true, [] { video.page_size_cell = pc::bda::at(pc::bda::COLUMNS); },
         80},
        {"video memory", true,
         [] {
             video.page_size_cell = {0xB800, 0};
         },
         0x0720},
        {"unmapped memory", true,
         [] {
             video.page_size_cell = {0xA000, 0};
         },
         0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session pc(machine(Adapter::VGA, 3));
        if (c.set_up) {
            int rows = 0, cols = 0;
            video_query(&rows, &cols);
        }
        c.change();
        EXPECT_EQ(get_page_size(), c.page_size);
        EXPECT_EQ(video_ready(), c.set_up ? 1 : 0) << "reading it sets nothing up";
    }
}

}  // namespace
}  // namespace vyx
