// Arguments no caller should pass: positions off the page, counts below 1
// or huge, rectangles off the screen, strings longer than the page. The
// writes stay on the working page, inside video memory, and nothing else
// in memory changes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/video/video_fixture.h"

namespace vyx {
namespace {

using pc::Adapter;
using testing::cell_at;
using testing::machine;
using testing::Session;

// The low byte is the character and the high byte the attribute. The table's calls that take
// colours pass 7 on 0, which makes another attribute than 0x7A, so a cell they write differs from
// this value whatever character it gets. A case that wrote exactly this value would go uncounted.
constexpr uint16_t BACKGROUND = 0x7A2E;

// Cells of page 0 (80 x 25) that differ from the background.
int cells_changed() {
    // Counts cells, not writes: a cell written twice adds one, and a cell set back to the
    // background adds none. The bounds are fixed at 25 rows of 80, so the count is the whole page
    // only in a mode of that size.
    int n = 0;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) n += cell_at(r, c) != BACKGROUND;
    }
    return n;
}

// Longer than the 2000 cells of an 80 x 25 page, so a run from any start must be cut at the page's
// end.
const std::string long_text(3000, 'L');
// Wider than a row of 80 but far shorter than the page: it spills 20 cells into the next row.
const std::string hundred(100, 'H');

// The call is kept as a function because it must run later, after the loop has made a fresh
// session and filled its memory. The result is 1 for accepted and 0 for refused, and it is checked
// apart from the cell count, since a call can write some cells and still return 0.
struct BadCase {
    const char* what;
    std::function<int()> call;
    int result;
    int changed;  // cells of the page written
};

TEST(BadInput, WritesStayOnThePageAndNothingElseChanges) {
    // Static, so that the lambda below can name it without a capture. The null pointer ends the
    // list. Started at row 24, "a" and "b" land in rows 24 and 25 and "c" has no row left, hence
    // two cells changed and a result of 0.
    static const char* block_past_bottom[] = {"a", "b", "c", nullptr};
    // Counts follow from the cells left on the page. From (25, 70) a run has 80 - 70 + 1 = 11
    // cells. Column 200 of row 1 is column 40 of row 3. A vertical line from column 81 of row 1
    // starts at (2, 1) and has 24 rows. Text from row 3 has 2000 - 160 = 1840 cells. The box (0,
    // 0, 10, 90) shows only its bottom edge, 80 cells; the box from (20, 70) shows 11 cells of top
    // and 5 of left side. A scroll by one row counts 80, because background moved onto background
    // shows no change.
    const BadCase cases[] = {
        // Positions above row 1 or left of column 1 are refused.
        {"qputc row 0", [] { return qputc(0, 5, 7, 0, 'x'); }, 0, 0},
        {"qputc column 0", [] { return qputc(5, 0, 7, 0, 'x'); }, 0, 0},
        {"qputc most negative", [] { return qputc(INT_MIN, INT_MIN, 7, 0, 'x'); }, 0, 0},
        {"qputs row 0", [] { return qputs(0, 1, 7, 0, "abc"); }, 0, 0},
        {"qputs column 0 of row 2", [] { return qputs(2, 0, 7, 0, "abc"); }, 0, 0},
        {"qputs column -32768", [] { return qputs(5, -32768, 7, 0, "abc"); }, 0, 0},
        {"qvputs row -1", [] { return qvputs(-1, 1, 7, 0, "abc"); }, 0, 0},
        {"qhline column 0", [] { return qhline(1, 0, 7, 0, '-', 5); }, 0, 0},
        {"qvline row 0", [] { return qvline(0, 1, 7, 0, '|', 5); }, 0, 0},
        {"qattr column 0", [] { return qattr(1, 0, 7, 0, 5); }, 0, 0},
        // Positions past the last cell of the page are refused.
        {"qputs row 26", [] { return qputs(26, 1, 7, 0, "abc"); }, 0, 0},
        {"qputs column 2001", [] { return qputs(1, 2001, 7, 0, "x"); }, 0, 0},
        {"qputs most positive", [] { return qputs(INT_MAX, INT_MAX, 7, 0, "x"); }, 0, 0},
        {"qhline row 26", [] { return qhline(26, 1, 7, 0, '-', 5); }, 0, 0},
        {"qattr row 30", [] { return qattr(30, 1, 7, 0, 5); }, 0, 0},
        // A column past the last one runs on into the rows below.
        {"qputs column 200", [] { return qputs(1, 200, 7, 0, "x"); }, 1, 1},
        // Runs are cut at the page's last cell.
        {"qputs at the last cells", [] { return qputs(25, 79, 7, 0, "abcdef"); }, 1, 2},
        {"qputs longer than the page", [] { return qputs(1, 1, 7, 0, long_text.c_str()); }, 1,
         2000},
        {"qputs centred, wider than the screen",
         [] { return qputs(1, CENTER, 7, 0, hundred.c_str()); }, 1, 100},
        {"qputs centred, longer than the page",
         [] { return qputs(3, CENTER, 7, 0, long_text.c_str()); }, 1, 1840},
        {"qvputs past the bottom", [] { return qvputs(20, 1, 7, 0, "0123456789"); }, 1, 6},
        {"qvputs longer than the page", [] { return qvputs(1, 80, 7, 0, long_text.c_str()); }, 1,
         25},
        {"qhline 1000 from (25, 70)", [] { return qhline(25, 70, 7, 0, '-', 1000); }, 1, 11},
        {"qhline INT_MAX", [] { return qhline(1, 1, 7, 0, '-', INT_MAX); }, 1, 2000},
        {"qvline 32767", [] { return qvline(1, 80, 7, 0, '|', 32767); }, 1, 25},
        {"qvline from column 81", [] { return qvline(1, 81, 7, 0, '|', 30); }, 1, 24},
        {"qattr past the last row's end", [] { return qattr(25, 75, 7, 0, 100); }, 1, 6},
        {"qputs_block past the bottom", [] { return qputs_block(24, 1, 7, 0, block_past_bottom); },
         0, 2},
        {"qprintf longer than the page",
         [] { return qprintf(25, 1, 7, 0, "%s", long_text.c_str()); }, 1, 80},
        // Counts below 1 write nothing and are not refused.
        {"qhline count 0", [] { return qhline(1, 1, 7, 0, '-', 0); }, 1, 0},
        {"qhline count -5", [] { return qhline(1, 1, 7, 0, '-', -5); }, 1, 0},
        {"qvline INT_MIN", [] { return qvline(1, 1, 7, 0, '|', INT_MIN); }, 1, 0},
        {"qattr count 0", [] { return qattr(1, 1, 7, 0, 0); }, 1, 0},
        {"qattr column 81", [] { return qattr(5, 81, 7, 0, 3); }, 1, 0},
        {"qfill upside down", [] { return qfill(5, 5, 4, 10, 7, 0, 'x'); }, 1, 0},
        {"qfill back to front", [] { return qfill(5, 10, 6, 5, 7, 0, 'x'); }, 1, 0},
        // Rectangles are cut to the screen; one wholly off it is refused.
        {"qfill over the top-left corner", [] { return qfill(-5, -5, 3, 3, 7, 0, 'x'); }, 1, 9},
        {"qfill over the bottom-right corner", [] { return qfill(20, 70, 30, 90, 7, 0, 'x'); }, 1,
         66},
        {"qfill everything", [] { return qfill(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 7, 0, 'x'); }, 1,
         2000},
        {"qfill below the screen", [] { return qfill(26, 1, 30, 80, 7, 0, 'x'); }, 0, 0},
        {"qfill right of the screen", [] { return qfill(1, 81, 3, 90, 7, 0, 'x'); }, 0, 0},
        {"qbox over the top and sides", [] { return qbox(0, 0, 10, 90); }, 1, 80},
        {"qbox over the bottom-right", [] { return qbox(20, 70, 30, 90); }, 1, 16},
        {"qbox wholly off the screen", [] { return qbox(-10, -10, -5, -5); }, 1, 0},
        {"qbox most extreme", [] { return qbox(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, 1, 0},
        {"qbox upside down", [] { return qbox(10, 10, 5, 5); }, 1, 4},
        // Scrolling: rectangles that cannot be placed are refused; huge
        // counts blank the rectangle.
        {"qscroll upside down", [] { return qscroll(10, 5, 5, 20, 7, 0, 1); }, 0, 0},
        {"qscroll back to front", [] { return qscroll(5, 20, 10, 5, 7, 0, 1); }, 0, 0},
        {"qscroll wider than the screen", [] { return qscroll(1, 1, 5, 200, 7, 0, 1); }, 0, 0},
        {"qscroll left of the screen", [] { return qscroll(1, -5, 5, 10, 7, 0, 1); }, 0, 0},
        {"qscroll slid up from below", [] { return qscroll(30, 1, 40, 80, 7, 0, 1); }, 1, 80},
        {"qscroll INT_MIN", [] { return qscroll(1, 1, 25, 80, 7, 0, INT_MIN); }, 1, 2000},
        {"qscroll INT_MAX", [] { return qscroll(1, 1, 25, 80, 7, 0, INT_MAX); }, 1, 2000},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case, so neither the cells nor the stray write count carries over
        // from the case before.
        Session pc(machine(Adapter::VGA));
        int rows = 0, cols = 0;
        // Comes before the fill and the snapshot, so whatever the query itself touches is not
        // charged to the call under test. The sizes are not used here.
        video_query(&rows, &cols);
        testing::fill_video_memory(BACKGROUND);
        auto conventional = testing::conventional_snapshot();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(cells_changed(), c.changed);
        EXPECT_EQ(pc::stats().stray_writes, 0u);
        // Compared inside EXPECT_TRUE, so a failure prints the short message and not both
        // snapshots.
        EXPECT_TRUE(testing::conventional_snapshot() == conventional)
            << "conventional memory changed";
        // Nothing past page 0 either.
        for (int page = 1; page < 8; ++page) {
            // The first cell stands for its page: it is what a run continuing into that page from
            // its start would hit.
            EXPECT_EQ(cell_at(1, 1, page), BACKGROUND) << "page " << page;
        }
    }
}

// Centring 100 characters in 80 columns by plain arithmetic would start left of column 1, that is
// in row 3. The start is held at column 1 instead: 80 characters fill row 4 and the other 20 end
// at column 20 of row 5. The cells just before and just after the text must still be background.
TEST(BadInput, CentredTextWiderThanTheScreenStartsAtColumn1) {
    Session pc;
    testing::fill_video_memory(BACKGROUND);
    EXPECT_EQ(qputs(4, CENTER, 7, 0, hundred.c_str()), 1);
    EXPECT_EQ(cell_at(4, 1) & 0xFF, 'H');
    EXPECT_EQ(cell_at(3, 80), BACKGROUND);
    EXPECT_EQ(cell_at(5, 20) & 0xFF, 'H');
    EXPECT_EQ(cell_at(5, 21), BACKGROUND);
}

TEST(BadInput, PagesPastTheEndOfVideoMemoryTakeNoWrites) {
    // 50 rows make a page 8 KiB long; page 7 would start past 32 KiB and
    // page 3 ends at its very end.
    Session pc(machine(Adapter::VGA));
    // The VGA's 400 scan lines divided by 8 give the 50 rows.
    set_font_rows(0, 8);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    // Fatal, because the page positions below hold only for 50 rows: 50 x 80 x 2 is 8000 bytes, so
    // pages lie 8 KiB apart.
    ASSERT_EQ(rows, 50);
    for (int page : {3, 4, 7}) {
        SCOPED_TRACE(page);
        // The page is accepted even where it has no memory, so the refusal has to come from each
        // writing function. Page 4 is the nearest such page: it starts exactly at 32 KiB.
        ASSERT_EQ(set_page(page), 1);
        bool exists = page == 3;
        // The last cell of the page, which on page 3 must still be writable.
        EXPECT_EQ(qputs(50, 80, 7, 0, "x"), exists ? 1 : 0);
        EXPECT_EQ(qfill(1, 1, 50, 80, 7, 0, 'x'), exists ? 1 : 0);
        EXPECT_EQ(qhline(1, 1, 7, 0, '-', 4000), exists ? 1 : 0);
        EXPECT_EQ(qscroll(1, 1, 50, 80, 7, 0, -3), exists ? 1 : 0);
        // Returns 1 on a page that does not exist too, so for the box only the stray write count
        // tells whether it kept inside video memory.
        EXPECT_EQ(qbox(1, 1, 50, 80), 1);
        EXPECT_EQ(pc::stats().stray_writes, 0u);
    }
}

// Wild values: small ones around the screen, the edges, and extremes.
int wild(std::mt19937& rng) {
    static const int edge_values[] = {0,     1,       2,       24,   25,   26,    40,     79,
                                      80,    81,      CENTER,  -1,   -80,  32767, -32768, 65535,
                                      65536, INT_MAX, INT_MIN, 2000, 2001, -2000, 100000, -100000};
    // The four ranges are equally likely: -10 to 89, the list above, any int at all, and -2000 to
    // 1999. Any int alone would almost never land on the screen, and the calls would mostly be
    // refused before writing.
    switch (rng() % 4) {
        case 0:
            return static_cast<int>(rng() % 100) - 10;
        case 1:
            return edge_values[rng() % std::size(edge_values)];
        case 2:
            return static_cast<int>(rng());
        default:
            return static_cast<int>(rng() % 4000) - 2000;
    }
}

std::string wild_text(std::mt19937& rng) {
    static const size_t lengths[] = {0, 1, 79, 80, 81, 160, 255, 256, 2000, 2001, 5000};
    // One text in three takes a length from the list, at and around a row, a byte's range and a
    // page; the others have 0 to 119 characters.
    size_t n = rng() % 3 == 0 ? lengths[rng() % std::size(lengths)] : rng() % 120;
    std::string s(n, ' ');
    // Gives 1 to 255 and never 0, which would end the C string early and make the chosen length
    // untrue.
    for (char& ch : s) ch = static_cast<char>(1 + rng() % 255);
    return s;
}

void wild_call(std::mt19937& rng) {
    // Drawn into variables first, since the order in which function arguments are evaluated is
    // unspecified and the sequence could then differ between compilers. All are drawn even if the
    // chosen call ignores them.
    int a = wild(rng), b = wild(rng), c = wild(rng), d = wild(rng);
    int fg = wild(rng), bg = wild(rng), ch = wild(rng), n = wild(rng);
    std::string text = wild_text(rng);
    std::string second = wild_text(rng);
    // Points into the two strings above, which must outlive the call. The null pointer ends the
    // list.
    const char* lines[] = {text.c_str(), second.c_str(), text.c_str(), nullptr};
    switch (rng() % 13) {
        case 0:
            qputc(a, b, fg, bg, ch);
            break;
        case 1:
            qputs(a, b, fg, bg, text.c_str());
            break;
        case 2:
            qvputs(a, b, fg, bg, text.c_str());
            break;
        case 3:
            qputs_block(a, b, fg, bg, lines);
            break;
        case 4:
            // The random text is passed as an argument and never as the format, because it may
            // contain percent signs.
            qprintf(a, b, fg, bg, "%s%d", text.c_str(), n);
            break;
        case 5:
            // Takes its values directly, unlike the standard vprintf with its va_list.
            qvprintf(a, b, fg, bg, "%s", text.c_str());
            break;
        case 6:
            qfill(a, b, c, d, fg, bg, ch);
            break;
        case 7:
            qhline(a, b, fg, bg, ch, n);
            break;
        case 8:
            qvline(a, b, fg, bg, ch, n);
            break;
        case 9:
            qattr(a, b, fg, bg, n);
            break;
        case 10:
            // The box call takes only corners, so its style and colours are set through these
            // globals, with wild values too.
            box_style = wild(rng);
            box_fg = fg;
            box_bg = bg;
            qbox(a, b, c, d);
            break;
        case 11:
            // Half the time the count is cut to -29 to 29, so that rows really move; a huge count
            // only blanks the rectangle.
            qscroll(a, b, c, d, fg, bg, rng() % 2 ? n : n % 30);
            break;
        default:
            // Pages -2 to 17, both sides of the valid range. A page that is accepted also applies
            // to the calls that follow.
            set_page(static_cast<int>(rng() % 20) - 2);
            break;
    }
}

TEST(BadInput, RandomArgumentsNeverWriteOutsideVideoMemory) {
    struct Setting {
        Adapter adapter;
        int mode;
        int font_height;  // 0: none loaded
    };
    const Setting settings[] = {
        {Adapter::MDA, 7, 0}, {Adapter::CGA, 3, 0},  {Adapter::CGA, 1, 0},  {Adapter::EGA, 3, 8},
        {Adapter::EGA, 1, 0}, {Adapter::VGA, 3, 8},  {Adapter::VGA, 3, 14}, {Adapter::VGA, 0, 0},
        {Adapter::VGA, 7, 0}, {Adapter::MCGA, 3, 0},
    };
    // A fixed seed makes each run repeat the same calls. The generator is shared by all settings,
    // so one more or one fewer draw anywhere changes every later call.
    std::mt19937 rng(20261220);
    for (const Setting& s : settings) {
        SCOPED_TRACE(std::string(pc::adapter_name(s.adapter)) + " mode " + std::to_string(s.mode) +
                     " font " + std::to_string(s.font_height));
        Session pc(machine(s.adapter, s.mode));
        // Loaded before the query and the snapshot: a font changes the number of rows, and with it
        // the size of a page.
        if (s.font_height != 0) set_font_rows(0, s.font_height);
        int rows = 0, cols = 0;
        video_query(&rows, &cols);
        auto conventional = testing::conventional_snapshot();
        // Results are ignored, as random arguments have no expected answer; only the memory checks
        // below judge these 400 calls.
        for (int i = 0; i < 400; ++i) wild_call(rng);
        EXPECT_EQ(pc::stats().stray_writes, 0u);
        EXPECT_TRUE(testing::conventional_snapshot() == conventional)
            << "conventional memory changed";
    }
}

}  // namespace
}  // namespace vyx
