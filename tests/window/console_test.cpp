// Console output caught into the top window: the hook on interrupt 29h,
// writing, wrapping and scrolling inside the frame, and the interpreter's
// DIR and TYPE caught the way the demonstration program shows them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pc/crt.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "tests/support/folder_test.h"
#include "tests/window/window_fixture.h"
#include "vyx.h"

namespace vyx {
namespace {

using testing::cell_at;
using testing::Cursor;
using testing::cursor;
using testing::row_text;
using testing::TempFolder;
using testing::Session;
using testing::snapshot;

constexpr int TOP = 1, LEFT = 18, BOTTOM = 25, RIGHT = 59;
constexpr int WINDOW_ATTR = 0x17;  // light grey on blue

// The inside of the capture window's row, blanks at the end dropped.
std::string inside(int row) {
    std::string s = row_text(row, LEFT + 1, RIGHT - LEFT - 1);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Everything goes in as a program's console output does: through the DOS
// console device, one interrupt 29h per character.
void console(const std::string& text) {
    for (char c : text) pc::console_write(static_cast<uint8_t>(c));
}

// The demonstration's capture window: rows 1..25, columns 18..59, the
// cursor on its first inside cell, the hook in place.
class Capture : public ::testing::Test {
  protected:
    void SetUp() override {
        dos_console_ = pc::get_vector(0x29);
        w_ = wframe(TOP, LEFT, BOTTOM, RIGHT, 7, 1);
        ASSERT_NE(w_, nullptr);
        ASSERT_EQ(cursor(), (Cursor{2, 19}));
        EXPECT_EQ(con_hook(), 1);
    }
    void TearDown() override {
        con_unhook();
        w_ = wclose(w_);
    }
    // Fills the inside with recognisable rows: "row 2", "row 3", ...
    void number_rows() {
        for (int r = TOP + 1; r < BOTTOM; ++r) {
            set_cursor(r, LEFT + 1);
            console("row " + std::to_string(r));
        }
    }

    Session pc_;
    pc::FarPtr dos_console_{};
    Window* w_ = nullptr;
};

TEST_F(Capture, CharactersFillTheInsideAndWrapAtTheRightFrame) {
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += static_cast<char>('A' + i % 26);
    console(forty);
    EXPECT_EQ(row_text(2, 19, 40), forty);
    EXPECT_EQ(cursor(), (Cursor{3, 19})) << "after column 58 the cursor goes to the next row";
    for (int c = 19; c <= 58; ++c) EXPECT_EQ(cell_at(2, c) >> 8, WINDOW_ATTR) << "column " << c;
    EXPECT_EQ(cell_at(2, 18) & 0xFF, cell_at(3, 18) & 0xFF) << "the left frame is untouched";
    EXPECT_EQ(cell_at(2, 59) & 0xFF, cell_at(3, 59) & 0xFF) << "the right frame is untouched";
    console("xy");
    EXPECT_EQ(row_text(3, 19, 2), "xy");
}

TEST_F(Capture, ALineFeedOnTheLastInsideRowScrollsTheInsideUp) {
    number_rows();
    std::vector<cell> frame_before;
    for (int r = 1; r <= 25; ++r)
        frame_before.push_back(cell_at(r, LEFT)), frame_before.push_back(cell_at(r, RIGHT));
    for (int c = LEFT; c <= RIGHT; ++c)
        frame_before.push_back(cell_at(1, c)), frame_before.push_back(cell_at(25, c));

    set_cursor(24, 30);
    console("\n");
    EXPECT_EQ(cursor(), (Cursor{24, 30})) << "the cursor stays on row 24";
    for (int r = 2; r <= 23; ++r)
        EXPECT_EQ(inside(r), "row " + std::to_string(r + 1)) << "row " << r;
    EXPECT_EQ(inside(24), "");
    for (int c = 19; c <= 58; ++c) EXPECT_EQ(cell_at(24, c), 0x1720) << "column " << c;

    std::vector<cell> frame_after;
    for (int r = 1; r <= 25; ++r)
        frame_after.push_back(cell_at(r, LEFT)), frame_after.push_back(cell_at(r, RIGHT));
    for (int c = LEFT; c <= RIGHT; ++c)
        frame_after.push_back(cell_at(1, c)), frame_after.push_back(cell_at(25, c));
    EXPECT_EQ(frame_after, frame_before);
}

TEST_F(Capture, ACharacterInTheLastCellScrollsAndReturnsToTheFirstColumn) {
    number_rows();
    set_cursor(24, 58);
    console("Z");
    EXPECT_EQ(cursor(), (Cursor{24, 19}));
    EXPECT_EQ(row_text(23, 58, 1), "Z") << "the Z moved up with its row";
    EXPECT_EQ(inside(22), "row 23");
    EXPECT_EQ(inside(24), "");
}

TEST_F(Capture, CarriageReturnsAndLineFeedsMoveTheCursorInsideTheFrame) {
    struct Case {
        Cursor from;
        const char* text;
        Cursor to;
    };
    const Case cases[] = {
        {{5, 40}, "\r", {5, 19}},
        {{5, 40}, "\n", {6, 40}},  // a line feed keeps the column
        {{5, 40}, "\r\n", {6, 19}},
        {{23, 25}, "\n", {24, 25}},  // the row above the last: no scroll yet
        {{7, 19}, "\b", {7, 19}},    // a backspace never steps onto the frame
        {{7, 25}, "\b", {7, 24}},
        {{7, 25}, "\a", {7, 25}},
        {{7, 25}, "\t", {7, 33}},  // the console device expands tabs
    };
    for (const Case& c : cases) {
        set_cursor(c.from.row, c.from.col);
        pc::console_write('\r');
        set_cursor(c.from.row, c.from.col);
        std::vector<cell> before = snapshot();
        console(c.text);
        EXPECT_EQ(cursor(), c.to) << ::testing::PrintToString(std::string(c.text)) << " from "
                                  << c.from;
        if (std::string(c.text) != "\t") {
            EXPECT_EQ(snapshot(), before) << ::testing::PrintToString(std::string(c.text));
        }
    }
}

TEST_F(Capture, ALineFeedWithAHighByteGoesToTheBiosLikeAnyOtherCharacter) {
    number_rows();
    set_cursor(24, 30);
    EXPECT_EQ(con_putc(0x010A), 1);
    EXPECT_EQ(cursor(), (Cursor{25, 30})) << "the BIOS line feed: no scroll inside the frame";
    EXPECT_EQ(inside(24), "row 24");
    EXPECT_EQ(con_putc(0x010D), 1);
    EXPECT_EQ(cursor(), (Cursor{25, 1})) << "the BIOS carriage return: the screen's first column";
}

TEST_F(Capture, OutputFollowsTheTopWindowAsItChanges) {
    Window* small = wframe(5, 5, 9, 15, 14, 4);
    ASSERT_EQ(cursor(), (Cursor{6, 6}));
    console("0123456789ab");
    EXPECT_EQ(row_text(6, 6, 9), "012345678");
    EXPECT_EQ(row_text(7, 6, 3), "9ab");
    EXPECT_EQ(cell_at(6, 6) >> 8, 0x4E);
    small = wclose(small);
    set_cursor(2, 19);
    console("big");
    EXPECT_EQ(inside(2), "big");
}

TEST_F(Capture, WithAHiddenTopWindowOutputIsDropped) {
    Window* other = wframe(5, 5, 9, 15, 14, 4);
    ASSERT_EQ(whide(other), 1);
    set_cursor(2, 19);
    std::vector<cell> before = snapshot();
    std::string log = pc::console_since_clear();
    console("lost\r\n");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(cursor(), (Cursor{2, 19}));
    EXPECT_EQ(pc::console_since_clear(), log);
    wclose(other);
}

TEST_F(Capture, ProgramOutputLandsInTheWindow) {
    crt::puts("====== nifty! any key to return ======");
    EXPECT_EQ(inside(2), "====== nifty! any key to return ======");
    EXPECT_EQ(cursor(), (Cursor{3, 19}));
}

TEST_F(Capture, AfterUnhookOutputNoLongerReachesTheWindow) {
    con_unhook();
    EXPECT_EQ(pc::get_vector(0x29), dos_console_);
    set_cursor(2, 57);
    console("abc");
    EXPECT_EQ(row_text(2, 57, 3), "abc") << "the BIOS writes on, over the frame: no wrapping";
    EXPECT_EQ(cursor(), (Cursor{2, 60}));
    set_cursor(24, 19);
    console("\n");
    EXPECT_EQ(cursor(), (Cursor{25, 19})) << "no scrolling inside the frame";
    EXPECT_EQ(con_hook(), 1) << "hooking again works";
    set_cursor(3, 19);
    console("again");
    EXPECT_EQ(inside(3), "again");
}

// ---------------------------------------------------------------- the hook itself

class Hook : public ::testing::Test {
  protected:
    Session pc_;
};

TEST_F(Hook, WithNoWindowOutputReachesTheScreenThroughThePreviousHandler) {
    pc::FarPtr dos_console = pc::get_vector(0x29);
    con_hook();
    EXPECT_EQ(con_prev, dos_console);
    EXPECT_NE(pc::get_vector(0x29), dos_console);
    crt::puts("plain");
    EXPECT_EQ(row_text(1, 1, 5), "plain");
    EXPECT_EQ(cursor(), (Cursor{2, 1}));
    EXPECT_EQ(pc::console_since_clear(), "plain\r\n");
    con_unhook();
    EXPECT_EQ(pc::get_vector(0x29), dos_console);
}

int earlier_calls = 0;
void earlier_handler(pc::Regs& r) {
    ++earlier_calls;
    r.ax = 0xDEAD;  // the capture's caller must not see this
}

TEST_F(Hook, ASecondHookKeepsTheFirstPreviousHandler) {
    earlier_calls = 0;
    pc::FarPtr earlier = pc::install_handler(earlier_handler);
    pc::set_vector(0x29, earlier);
    con_hook();
    pc::FarPtr capture = pc::get_vector(0x29);
    con_hook();
    EXPECT_EQ(con_prev, earlier);
    EXPECT_EQ(pc::get_vector(0x29), capture);

    pc::Regs r;
    r.ax = 'q';
    pc::int86(0x29, r);  // no window: passed on once, and only to the earlier handler
    EXPECT_EQ(earlier_calls, 1);
    EXPECT_EQ(r.ax, 'q') << "the handler keeps every register";

    con_unhook();
    EXPECT_EQ(pc::get_vector(0x29), earlier);
    con_unhook();  // a second unhook has nothing more to give back
    EXPECT_EQ(pc::get_vector(0x29), earlier);
}

TEST_F(Hook, UnhookWithoutHookLeavesTheVectorAlone) {
    pc::FarPtr dos_console = pc::get_vector(0x29);
    con_unhook();
    EXPECT_EQ(pc::get_vector(0x29), dos_console);
    crt::puts("still");
    EXPECT_EQ(row_text(1, 1, 5), "still");
}

int echo_calls = 0;
void echoing_handler(pc::Regs& r) {
    // A handler that sends the character round through interrupt 29h again.
    if (++echo_calls > 100) return;
    pc::Regs again = r;
    pc::int86(0x29, again);
}

TEST_F(Hook, ACharacterThatComesBackToTheHandlerIsNotPassedRoundForEver) {
    echo_calls = 0;
    pc::set_vector(0x29, pc::install_handler(echoing_handler));
    con_hook();
    pc::console_write('x');
    EXPECT_EQ(echo_calls, 1);
}

TEST_F(Hook, PowerOffGivesTheVectorBackAndANewPowerOnHooksAfresh) {
    con_hook();
    pc::power_off();
    host::HeadlessPC next;
    pc::FarPtr dos_console = pc::get_vector(0x29);
    con_hook();
    EXPECT_EQ(con_prev, dos_console);
    Window* w = wframe(TOP, LEFT, BOTTOM, RIGHT, 7, 1);
    console("fresh");
    EXPECT_EQ(inside(2), "fresh");
    wclose(w);
    con_unhook();
    EXPECT_EQ(pc::get_vector(0x29), dos_console);
}

// ---------------------------------------------------------------- captured commands

// A folder of its own as the current directory, with the capture window up.
class CapturedCommand : public Capture {
  protected:
    void write(const std::string& name, const std::string& bytes) { folder_.write(name, bytes); }
    TempFolder folder_{"capture", true};
};

TEST_F(CapturedCommand, DirPagesInsideTheWindowAndAScriptedKeyAnswersThePrompt) {
    for (int i = 0; i < 40; ++i) write("file" + std::to_string(10 + i) + ".txt", "x");
    // 49 lines: pauses after 22 and 44, each page and its prompt filling the
    // 23 inside rows.
    std::vector<std::vector<std::string>> at_prompt;
    pc_->on_idle([&](host::Headless&) {
        std::vector<std::string> rows;
        for (int r = 2; r <= 24; ++r) rows.push_back(inside(r));
        at_prompt.push_back(rows);
    });
    pc_->key(0x1C0D);
    pc_->key(0x3920);
    crt::system("dir /p");
    crt::puts("====== nifty! any key to return ======");

    ASSERT_EQ(at_prompt.size(), 2u);
    const std::string prompt = "Press any key to continue . . .";
    EXPECT_EQ(at_prompt[0][0], "") << "the listing's first line is still in view";
    EXPECT_EQ(at_prompt[0][1], " Volume in drive C is VYX");
    EXPECT_EQ(at_prompt[0][22], prompt);
    EXPECT_EQ(at_prompt[1][0], "file25   txt          1 " + at_prompt[1][0].substr(24));
    EXPECT_EQ(at_prompt[1][21].substr(0, 8), "file46  ");
    EXPECT_EQ(at_prompt[1][22], prompt);

    EXPECT_EQ(inside(23), "====== nifty! any key to return ======");
    EXPECT_EQ(inside(22).substr(28), " bytes free");
    EXPECT_EQ(inside(21), "     40 file(s)           40 bytes");
    EXPECT_EQ(cursor(), (Cursor{24, 19}));
    EXPECT_EQ(pc::keys_waiting(), 0u);
}

TEST_F(CapturedCommand, TypeOfALongFileScrollsTheWindowToItsLastLines) {
    std::string text;
    for (int i = 1; i <= 300; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "line %03d of the file\n", i);
        text += line;
    }
    write("long.txt", text);
    crt::system("type long.txt");
    EXPECT_EQ(inside(23), "line 300 of the file");
    EXPECT_EQ(inside(2), "line 279 of the file");
    EXPECT_EQ(inside(24), "");
    EXPECT_EQ(cursor(), (Cursor{24, 19}));
    EXPECT_EQ(row_text(25, 39, 1), row_text(25, 40, 1)) << "the bottom frame is whole";
}

// Peak resident memory of this process so far, in KiB.
long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(CapturedCommand, TypeOfAFileOfMegabytesStreamsItThroughTheWindow) {
    // 64 Ki numbered lines of 32 bytes, 2 MiB, written a line at a time so
    // that the test itself never holds them all.
    constexpr int LINES = 64 * 1024;
    {
        std::ofstream file(folder_.path() + "/big.txt", std::ios::binary);
        for (int i = 1; i <= LINES; ++i) {
            char line[40];
            std::snprintf(line, sizeof line, "line %07d of a very big file\n", i);
            file << line;
        }
    }
    const long before = peak_kib();
    crt::system("type big.txt");
    EXPECT_EQ(inside(23), "line 0065536 of a very big file");
    EXPECT_EQ(inside(2), "line 0065515 of a very big file");
    EXPECT_EQ(cursor(), (Cursor{24, 19}));
    // Streamed in pieces: the file never sits in memory whole.
    EXPECT_LT(peak_kib() - before, 1024) << "KiB more at the peak";
}

TEST_F(CapturedCommand, TypeOfAMissingFileShowsDosComplaintInTheWindow) {
    crt::system("type vyx_qref.txt");
    crt::puts("====== wow! any key to return ======");
    EXPECT_EQ(inside(2), "File not found - vyx_qref.txt");
    EXPECT_EQ(inside(3), "====== wow! any key to return ======");
}

TEST_F(CapturedCommand, ShellOutputIsCaughtToo) {
    EXPECT_EQ(crt::system("echo from the shell; echo and its errors >&2; exit 2"), 2);
    EXPECT_EQ(inside(2), "from the shell");
    EXPECT_EQ(inside(3), "and its errors");
}

}  // namespace
}  // namespace vyx
