// Every command of the bar, chosen by its hotkey and by a click on its
// label, entered and left again: afterwards the screen is the one before
// it, cell for cell, on VGA with a mouse, on EGA, and on CGA without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/demo/demo_fixture.h"

namespace vyx::testing::demo_tests {
namespace {

struct Command {
    char hotkey;
    int page, item;     // where it stands on the bar
    int label_col;      // screen column of its label's first character
    const char* shows;  // text on the screen while it runs
    // Edit and the function-key bar leave blanks in white on black where
    // they wrote (the screen reads the same, the attributes differ).
    int blanked_row = 0;
};

constexpr Command COMMANDS[] = {
    {'F', 0, 0, 3, "Directory"},
    {'D', 0, 1, 16, "Ratting Around"},
    {'E', 0, 2, 28, "call Edit()", 12},
    {'R', 0, 3, 39, "wow! any key to return"},
    {'H', 0, 4, 56, "Friendly Help"},
    {'L', 1, 0, 3, "Add an Entry to Database"},
    {'P', 1, 1, 20, "Popup Menu Instructions"},
    {'K', 1, 2, 34, "Pick List Menu Instructions"},
    {'T', 1, 3, 55, "Top menu instructions"},
    {'B', 1, 4, 70, "F1-help", 25},
};

// The key that leaves the command again.
uint16_t leave_key(char hotkey) {
    switch (hotkey) {
        case 'F':
        case 'D':
            return host::keystroke_of('q');
        case 'L':
        case 'P':
        case 'K':
            return K_ESC;
        case 'T':
            return host::keystroke_of('e');
        default:
            return host::keystroke_of(' ');
    }
}

enum class Way { HOTKEY, CLICK };

struct Variant {
    const char* name;
    pc::Adapter adapter;
    bool mouse;
    Way way;
};

constexpr Variant VARIANTS[] = {
    {"vga_hotkey", pc::Adapter::VGA, true, Way::HOTKEY},
    {"vga_click", pc::Adapter::VGA, true, Way::CLICK},
    {"ega_click", pc::Adapter::EGA, true, Way::CLICK},
    {"cga_no_mouse", pc::Adapter::CGA, false, Way::HOTKEY},
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.hotkey; }
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

using Param = std::tuple<Command, Variant>;

class BarCommand : public DemoTest, public ::testing::WithParamInterface<Param> {
  protected:
    void SetUp() override {
        // quickRef types the file from the current folder: the build's
        // copy beside the program.
        ASSERT_TRUE(getcwd(cwd_, sizeof cwd_));
        ASSERT_EQ(chdir(VYX_BINARY_DIR "/demo"), 0);
    }
    void TearDown() override {
        DemoTest::TearDown();
        EXPECT_EQ(chdir(cwd_), 0);
    }
    char cwd_[4096] = {};
};

TEST_P(BarCommand, IsEnteredAndLeftWithTheScreenAsBefore) {
    // Named references, not a structured binding: the check below captures
    // them, which clang 14 does not allow for bindings.
    const auto& command = std::get<0>(GetParam());
    const auto& variant = std::get<1>(GetParam());
    power(variant.adapter, variant.mouse);
    Driver& d = driver();
    skip_introduction(d);
    if (command.page == 1) d.key(K_DOWN);
    for (int i = 0; i < command.item; ++i) d.key(K_RIGHT);
    Screen before, inside, after;
    d.snapshot(before);
    if (variant.way == Way::CLICK) {
        d.click(2, command.label_col);
    } else {
        d.type(char(command.hotkey | 0x20));  // hotkeys fold case
    }
    d.when_snapshot(command.shows, inside);
    d.key(leave_key(command.hotkey));
    d.snapshot(after);
    d.check([&] {
        if (command.blanked_row != 0) {
            const int from = command.hotkey == 'E' ? 35 : 1, to = command.hotkey == 'E' ? 45 : 80;
            for (int c = from; c <= to; ++c) {
                const size_t i = size_t((command.blanked_row - 1) * 80 + c - 1);
                EXPECT_EQ(after.cells[i], 0x0F20) << c;
                before.cells[i] = after.cells[i];
            }
        }
        EXPECT_TRUE(same_screen(before, after));
        EXPECT_FALSE(same_screen(before, inside));
        EXPECT_EQ(demo::main_bar.page, command.page);
        EXPECT_EQ(demo::main_bar.item, command.item);
        EXPECT_EQ(host::screen_rows(), 25);
    });
    d.type('Q');
    d.when_type("Thank you for watching", ' ');
    // Without a driver the program only ever resets the mouse (start and end).
    std::vector<int> mouse_calls;
    Tap<0x33> tap([&](const pc::Regs& r) { mouse_calls.push_back(r.ax); });
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(w_alloc_live(), 0u);
    if (!variant.mouse) {
        EXPECT_EQ(mouse_calls, (std::vector<int>{0, 0}));
    }
}

std::string param_name(const ::testing::TestParamInfo<Param>& info) {
    const auto& [command, variant] = info.param;
    return std::string(1, command.hotkey) + "_" + variant.name;
}

INSTANTIATE_TEST_SUITE_P(Demo, BarCommand,
                         ::testing::Combine(::testing::ValuesIn(COMMANDS),
                                            ::testing::ValuesIn(VARIANTS)),
                         param_name);

}  // namespace
}  // namespace vyx::testing::demo_tests
