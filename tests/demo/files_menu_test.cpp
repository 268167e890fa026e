// The Files menu and the quick reference: placeholders on row 12, the
// directory listing and the quick-reference file caught into windows, and
// the ways out of the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "tests/demo/demo_fixture.h"
#include "tests/support/folder_test.h"

namespace vyx::testing::demo_tests {
namespace {

namespace fs = std::filesystem;

// Runs each test in a folder of its own, which the command interpreter's
// DIR lists and TYPE reads from.
class FilesMenu : public DemoTest {
  protected:
    void SetUp() override { folder_.emplace("demo", true); }
    void TearDown() override {
        DemoTest::TearDown();
        folder_.reset();
    }
    void make_files(int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "FILE%02d.TXT", i);
            std::ofstream(folder_->file(name)) << "some text\n";
        }
    }
    // Opens the Files menu from the bar, once the introduction is over.
    void open_files_menu(Screen* bar_before = nullptr) {
        skip_introduction(driver());
        if (bar_before) driver().snapshot(*bar_before);
        driver().type('f');
    }
    std::optional<TempFolder> folder_;
};

// The screen row that holds `text`, or 0.
int row_with(const std::string& text) {
    for (int r = 1; r <= host::screen_rows(); ++r)
        if (row_text(r).find(text) != std::string::npos) return r;
    return 0;
}

struct Placeholder {
    char hotkey;
    int item;
    const char* text;
    int col;  // centred on 80 columns
};

constexpr Placeholder PLACEHOLDERS[] = {
    {'L', 0, "file_Load()", 35},  {'N', 1, "file_New()", 35}, {'S', 2, "file_Save()", 35},
    {'W', 3, "file_Write()", 34}, {'H', 5, "go_sHell()", 35},
};

TEST_F(FilesMenu, PlaceholdersNameTheirCallOnRow12UntilAKeyAndKeepTheMenuOpen) {
    power();
    Driver& d = driver();
    open_files_menu();
    // The menu pulled down from the bar, over its bottom border.
    d.when(" Directory", [] {
        EXPECT_EQ("\n" + area_text(1, 1, 3, 80), R"(
┌───────────────────────────────── VYX_DEMO ───────────────────────────────────┐
↑ Files        Demos       Edit       quickRef         Help           Quit     ↓
└┌──────────────┐──────────────────────────────────────────────────────────────┘
)");
        EXPECT_EQ("\n" + area_text(4, 1, 11, 17), R"(
 │ Load         │
 │ New          │
 │ Save         │
 │ Write to ... │
 │ Directory    │
 │ sHell        │
 │ Quit         │
 └──────────────┘
)");
    });
    for (const Placeholder& p : PLACEHOLDERS) {
        d.type(p.hotkey);
        d.when(p.text, [p] {
            EXPECT_EQ(row_text(12, p.col, int(std::strlen(p.text))), p.text);
            EXPECT_EQ(attr_at(12, p.col), attr(15, 0));
            pc::key_press(host::keystroke_of('z'));
        });
        d.check([p] {
            EXPECT_EQ(row_text(12).substr(20), std::string(60, ' ')) << p.text;
            EXPECT_EQ(demo::files_popup.item, p.item);
            EXPECT_TRUE(screen_shows(" Directory"));  // the menu is still up
            EXPECT_EQ(attr_at(4 + p.item, 3), attr(14, 5)) << "highlight on " << p.text;
        });
    }
    // A click on an item's row chooses it too; a mouse button ends the wait.
    d.click(4, 10);
    d.when("file_Load()", [] {});
    d.click(20, 70);
    d.check([] { EXPECT_FALSE(screen_shows("file_Load()")); });
    d.type('q');
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

struct Leave {
    const char* name;
    std::function<void(Driver&)> act;
    bool closes;
};

class FilesMenuLeave : public FilesMenu, public ::testing::WithParamInterface<Leave> {};

void PrintTo(const Leave& l, std::ostream* os) { *os << l.name; }

TEST_P(FilesMenuLeave, OnlyQEscOrRightButtonCloseTheMenu) {
    power();
    Driver& d = driver();
    Screen bar, menu, after;
    open_files_menu(&bar);
    d.when_snapshot(" Directory", menu);
    GetParam().act(d);
    d.snapshot(after);
    d.check([&] {
        if (GetParam().closes) {
            EXPECT_TRUE(same_screen(bar, after));
        } else {
            EXPECT_TRUE(same_screen(menu, after));
            EXPECT_EQ(demo::files_popup.item, 0);
            pc::key_press(host::keystroke_of('q'));
        }
    });
    if (!GetParam().closes) d.check([] { EXPECT_FALSE(screen_shows(" Directory")); });
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, FilesMenuLeave,
    ::testing::Values(Leave{"q", [](Driver& d) { d.type('q'); }, true},
                      Leave{"esc", [](Driver& d) { d.key(K_ESC); }, true},
                      Leave{"right_button", [](Driver& d) { d.click(15, 60, 1); }, true},
                      Leave{"left_arrow", [](Driver& d) { d.key(K_LEFT); }, false},
                      Leave{"right_arrow", [](Driver& d) { d.key(K_RIGHT); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesMenu, DirectoryListingScrollsInItsWindowAndEndsWithTheClosingMessage) {
    make_files(30);  // more lines than the window's 23, fewer than two pages
    power();
    Driver& d = driver();
    Screen menu, after;
    open_files_menu();
    d.when_key(" Directory", K_DOWN);
    d.key(K_DOWN).key(K_DOWN).key(K_DOWN);  // Directory highlighted, as its hotkey leaves it
    d.snapshot(menu);
    d.type('d');
    // DIR /P pauses after a page, reading the key from the keyboard BIOS.
    d.step(
        "the listing's pause", [] { return screen_shows("Press any key to continue . . ."); },
        [] { pc::key_press(host::keystroke_of(' ')); });
    d.when("nifty! any key to return", [] {
        const int row = row_with("====== nifty! any key to return ======");
        ASSERT_GE(row, 22);
        EXPECT_EQ(row_text(row, 19, 38), "====== nifty! any key to return ======");
        for (int r = row + 1; r <= 24; ++r) EXPECT_EQ(row_text(r, 19, 40), std::string(40, ' '));
        EXPECT_EQ(row_text(25, 39, 19), " CURRENT DIRECTORY ");
        EXPECT_EQ(attr_at(25, 39), attr(1, 7));   // the popup's title colours
        EXPECT_EQ(attr_at(1, 18), attr(14, 1));   // frame in yellow on blue
        EXPECT_EQ(attr_at(row, 19), attr(7, 1));  // text light grey on blue
        EXPECT_TRUE(screen_shows("FILE29"));
        EXPECT_FALSE(screen_shows("FILE00"));  // scrolled out of the window
        pc::key_press(host::keystroke_of(' '));
    });
    d.snapshot(after);
    d.check([&] {
        EXPECT_TRUE(same_screen(menu, after));
        pc::key_press(host::keystroke_of('q'));
    });
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
    // The closing message went to standard output, the console, like the farewell.
    EXPECT_EQ(pc::stdout_log(), "====== nifty! any key to return ======\n---bye---\n\n");
}

TEST_F(FilesMenu, QuickReferenceShowsTheFileAndThenTheClosingMessage) {
    fs::copy_file(VYX_SOURCE_DIR "/demo/vyx_qref.txt", folder_->file("vyx_qref.txt"));
    std::ifstream file(folder_->file("vyx_qref.txt"));
    std::string line, last_line;
    int lines = 0;
    while (std::getline(file, line)) {
        last_line = line;
        ++lines;
        // A line as wide as the window's 78 inner columns wraps the
        // cursor onto the next row and its line end leaves that row empty.
        EXPECT_LT(line.size(), 78u) << "line " << lines << " wraps: " << line;
    }
    ASSERT_GT(lines, 18) << "the file must be long enough to scroll its window";
    power();
    Driver& d = driver();
    Screen bar, after;
    skip_introduction(d);
    d.key(K_RIGHT).key(K_RIGHT).key(K_RIGHT);  // quickRef highlighted, as the hotkey leaves it
    d.snapshot(bar);
    d.type('r');
    d.when("wow! any key to return", [&] {
        const int row = row_with("====== wow! any key to return ======");
        ASSERT_GT(row, 2);
        EXPECT_EQ(row_text(row - 1, 2, int(last_line.size())), last_line);
        EXPECT_EQ(row_text(1, 33, 14), " VYX_QREF.TXT ");
        EXPECT_EQ(attr_at(1, 33), attr(7, 4));
        EXPECT_FALSE(screen_shows("VYX quick reference"));  // the first line scrolled away
        pc::key_press(host::keystroke_of(' '));
    });
    d.snapshot(after);
    d.check([&] { EXPECT_TRUE(same_screen(bar, after)); });
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

// The operations the library's public headers declare, as C++ sees them:
// each name that opens a declaration's parameter list.
std::set<std::string> public_operations() {
    const fs::path root = fs::path(VYX_SOURCE_DIR) / "include/vyx";
    std::vector<fs::path> headers;
    for (const char* layer : {"video.h", "window.h", "input.h", "menu.h"}) headers.push_back(root / layer);
    // A declared operation: its name as VYX_NAME(name) gives it, or plain
    // (what C++ alone declares), before its parameter list.
    static const std::regex declaration(
        R"(^\s*(?:(?:inline|constexpr|extern|VYX_INLINE)\s+)*(?:VYX_NAME\()?[A-Za-z_][\w:<>]*\)?[\s*&]+(?:VYX_NAME\((\w+)\)|(\w+))\s*\()");
    std::set<std::string> names;
    for (const fs::path& header : headers) {
        std::ifstream in(header);
        std::string line;
        bool c_only = false;  // in the #else branch of an #ifdef __cplusplus
        while (std::getline(in, line)) {
            if (line.rfind("#ifdef __cplusplus", 0) == 0) c_only = false;
            if (line.rfind("#if !defined(__cplusplus)", 0) == 0) c_only = true;
            if (line.rfind("#else", 0) == 0) c_only = true;
            if (line.rfind("#endif", 0) == 0) c_only = false;
            line = line.substr(0, line.find("//"));
            std::smatch match;
            if (!c_only && std::regex_search(line, match, declaration)) {
                const std::string name = match[1].matched ? match[1].str() : match[2].str();
                if (name != "void" && name != "VYX_NAME") names.insert(name);
            }
        }
    }
    return names;
}

TEST(QuickReferenceFile, NamesEveryPublicOperation) {
    std::ifstream file(VYX_SOURCE_DIR "/demo/vyx_qref.txt");
    std::stringstream text;
    text << file.rdbuf();
    const std::string reference = text.str();
    const std::set<std::string> names = public_operations();
    ASSERT_GT(names.size(), 100u) << "the headers were not read";
    for (const char* known : {"wopen", "qputs", "mouse_init", "popup", "vm_save"})
        EXPECT_EQ(names.count(known), 1u) << known;
    for (const std::string& name : names)
        EXPECT_TRUE(std::regex_search(reference, std::regex("\\b" + name + "\\b")))
            << name << " is not in the quick reference";
}

TEST_F(FilesMenu, QuickReferenceWithoutTheFileShowsTheInterpretersComplaint) {
    power();
    Driver& d = driver();
    skip_introduction(d);
    d.type('r');
    d.when("wow! any key to return", [] {
        const int row = row_with("====== wow! any key to return ======");
        EXPECT_EQ(row, 3);
        EXPECT_NE(row_text(2).find("File not found"), std::string::npos) << row_text(2);
        pc::key_press(host::keystroke_of(' '));
    });
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
}

TEST_F(FilesMenu, FilesActionOutsideZeroToFiveDoesNothing) {
    power();
    const std::string screen = host::screen_text(true);
    for (int n : {-1, 6, 99, 32767}) EXPECT_EQ(demo::files_action(n), 99) << n;
    EXPECT_EQ(host::screen_text(true), screen);
}

TEST_F(FilesMenu, MenuThatCannotOpenEndsAtOnce) {
    power();
    const uint64_t injected = w_alloc_injected();
    Driver& d = driver();
    Screen bar, after;
    skip_introduction(d);
    d.snapshot(bar);
    d.then([] {
        w_alloc_fail_at(1);  // the popup's window record
        pc::key_press(host::keystroke_of('f'));
    });
    d.snapshot(after);
    d.check([&] {
        EXPECT_TRUE(same_screen(bar, after));
        EXPECT_EQ(demo::files_popup.win, nullptr);
    });
    d.type('q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(w_alloc_injected(), injected + 1);
}

}  // namespace
}  // namespace vyx::testing::demo_tests
