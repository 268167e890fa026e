// vyx_demo with standard input redirected from a file of keys, as under
// DOS with "vyx_demo < keys": the key reader takes redirected input first,
// one byte a key (0 and a scan code for an extended key), until its end;
// then the keyboard and the mouse take over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/demo/demo_fixture.h"
#include "tests/support/folder_test.h"

namespace vyx::testing::demo_tests {
namespace {

class RedirectedInput : public DemoTest {};

TEST_F(RedirectedInput, WholeSessionComesFromTheFile) {
    power();
    // Both introduction pages; Down to the bar's second page; the pick list
    // demonstration: Down, Down, Enter (a byte 10: only the keyboard turns
    // 13 into 10), Esc; Quit; the closing page.
    pc::stdin_redirect(std::string("  \0Pk\0P\0P\n\x1bq ", 13));
    ASSERT_EQ(stdin_redirected(), 1);
    const uint64_t keyboard_reads = pc::stats().int86_calls[0x16][0x00];
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
    EXPECT_EQ(pc::stats().int86_calls[0x16][0x00], keyboard_reads);  // no key from the keyboard
    EXPECT_EQ(demo::demo_picklist.pick, 2);  // chosen with Enter, left with Esc
    EXPECT_EQ(demo::main_bar.page, 0);       // Q is found on the first page
    EXPECT_EQ(demo::main_bar.item, 5);
}

// Every command of both bar pages and every demonstration that runs
// without a mouse, from one file of keys, in a folder that holds the quick
// reference and little else (so the listing needs no page pause, which
// would read the keyboard).
TEST_F(RedirectedInput, EveryCommandFromTheFile) {
    TempFolder folder("demo-keys", true);
    std::filesystem::copy_file(VYX_SOURCE_DIR "/demo/vyx_qref.txt", folder.file("vyx_qref.txt"));

    using namespace std::string_literals;
    power(pc::Adapter::VGA, false);
    // x: a key that ends a wait and is taken by it. Scan code 50h: Down.
    const std::string keys[] = {
        "  ",              // the two introduction pages
        "flxdxq",          // Files: Load, Directory, close
        "rxhxex",          // quickRef, Help, Edit
        "db\x1b",          // Demos: advertisement, ended by Esc
        "c1\0P\x1bhxe"s,   // moving windows: one down, menu, help, end
        "dxexaxq",         // random windows, scrolling, the no-mouse note, close
        "\0P"s,            // the bar's second page
        "la\x1bp1\x1b",    // lmenu: Add, Esc; popup: 1, Esc
        "k\0P\n\x1btae"s,  // pick list: Down, Enter, Esc; tmenu: Add, Exit
        "bxq ",            // function-key bar, Quit, the closing page
    };
    std::string file;
    for (const std::string& k : keys) file += k;
    pc::stdin_redirect(file);
    const uint64_t keyboard_reads = pc::stats().int86_calls[0x16][0x00];
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(pc::stdout_log(),
              "====== nifty! any key to return ======\n"
              "====== wow! any key to return ======\n"
              "---bye---\n\n");
    EXPECT_EQ(pc::stats().int86_calls[0x16][0x00], keyboard_reads);
    // Where each menu was left: the last choice of each, as the keys made it.
    EXPECT_EQ(demo::files_popup.item, 6);    // Quit
    EXPECT_EQ(demo::demos_popup.item, 5);    // Quit
    EXPECT_EQ(demo::move_menu.item, 4);      // End Demonstration
    EXPECT_EQ(demo::demo_lmenu.item, 0);     // Add, Esc keeps it
    EXPECT_EQ(demo::demo_popup.item, 0);     // 1, Esc keeps it
    EXPECT_EQ(demo::demo_picklist.pick, 1);  // Down, Enter
    EXPECT_EQ(demo::demo_tmenu.item, 2);     // Exit
    EXPECT_EQ(demo::main_bar.page, 0);
    EXPECT_EQ(demo::main_bar.item, 5);
    EXPECT_EQ(w_alloc_live(), 0u);
}

// A wait that ends on any key takes that key out of the file: the next
// byte goes to whatever reads next, not the one that ended the wait.
struct EndedWait {
    const char* name;
    std::string keys;
    std::function<void()> check;
};

void PrintTo(const EndedWait& c, std::ostream* os) { *os << c.name; }

class RedirectedWait : public DemoTest, public ::testing::WithParamInterface<EndedWait> {};

TEST_P(RedirectedWait, TakesTheKeyThatEndsIt) {
    power();
    pc::stdin_redirect(GetParam().keys);
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Demo, RedirectedWait,
    ::testing::Values(
        // Load's note ends on n, which must not go on to choose New.
        EndedWait{"placeholder", "  fLn\x1bq ", [] { EXPECT_EQ(demo::files_popup.item, 0); }},
        // Help ends on d, which must not open the Demos menu.
        EndedWait{"help", "  hdq ", [] { EXPECT_EQ(demo::demos_popup.item, 0); }},
        // The function-key bar ends on k, which must not start the pick list.
        EndedWait{"function_key_bar", std::string("  \0Pbkq ", 8),
                  [] { EXPECT_EQ(demo::main_bar.item, 5); }},
        // The scrolling window ends on b, which must not start the advertisement.
        EndedWait{"scrolling", "  dEb\x1bq ", [] { EXPECT_EQ(demo::demos_popup.item, 4); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedirectedInput, EmptyFileEndsTheFirstPageThenTheKeyboardDrives) {
    power();
    pc::stdin_redirect(std::string());
    Driver& d = driver();
    // The read that finds the end gives the key -1, which ends page 1.
    d.when_type("Press any key to begin", ' ');
    d.type('Q');
    d.when_type("Thank you for watching", ' ');
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(pc::stdin_eof());
    EXPECT_EQ(pc::stdout_log(), "---bye---\n\n");
}

}  // namespace
}  // namespace vyx::testing::demo_tests
