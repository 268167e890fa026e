// A C++ program's std::cout on the installed VYX: with standard output the
// terminal it lands on the emulated screen at the cursor, in order with direct
// writes and with printf, and in the top window while con_hook is in place;
// the program checks its own screen and writes "ok" or the differences to the
// file named by its argument. Redirected, the bytes go to the file.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <vyx/vyx.h>

namespace {

int failures = 0;

void expect_row(std::ofstream& report, int row, int col, const std::string& want) {
    vyx::cell cells[80];
    vyx::vm_save(1, static_cast<int>(want.size()), vyx::cell_address(row, col, vyx::get_page()), cells);
    std::string text;
    for (size_t i = 0; i < want.size(); ++i) text += static_cast<char>(cells[i] & 0xFF);
    if (text != want) {
        report << "row " << row << " col " << col << " shows \"" << text << "\", not \"" << want << "\"\n";
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vyx;
    if (argc < 2) return 2;
    std::ofstream report(argv[1]);
    const bool on_screen = isatty(1);

    cls();
    set_cursor(5, 1);
    std::cout << "AAAA";
    qputs(5, 1, 15, 1, "XX");  // over the first two: the stream's text is already there
    std::cout << "BB" << std::endl;
    std::printf("mixed ");
    std::cout << 7 << '\n';

    Window* w = wframe(10, 10, 14, 40, 7, 1);
    set_cursor(11, 11);
    con_hook();
    std::cout << "caught " << 42 << std::flush;
    con_unhook();
    set_cursor(16, 1);
    std::cout << "after" << std::endl;

    if (on_screen) {
        expect_row(report, 5, 1, "XXAABB");
        expect_row(report, 6, 1, "mixed 7");
        expect_row(report, 11, 11, "caught 42");
        expect_row(report, 16, 1, "after");
        if (failures == 0) report << "ok\n";
    }
    w = wclose(w);
    return failures == 0 ? 0 : 1;
}
