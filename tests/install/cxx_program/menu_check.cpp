// A C++ program on the installed VYX: a command bar (tmenu) and a pick list
// run from the keys on standard input, the screen checked through the
// library's own video-memory reads; then what the command interpreter's `type`
// writes, caught in a window. Prints one line per difference and exits 1 when
// there is any. Run in a scratch folder: it writes a file there.
#include <cstdio>
#include <fstream>
#include <string>

#include <vyx/vyx.h>

namespace {

int failures = 0;

std::string row_text(int row, int col, int width, std::string* attrs = nullptr) {
    vyx::cell cells[80];
    vyx::vm_save(1, width, vyx::cell_address(row, col, vyx::get_page()), cells);
    std::string text;
    for (int i = 0; i < width; ++i) {
        text += static_cast<char>(cells[i] & 0xFF);
        if (attrs) *attrs += static_cast<char>(cells[i] >> 8);
    }
    return text;
}

void expect_row(const char* when, int row, int col, const std::string& want, int attr) {
    std::string attrs;
    const std::string got = row_text(row, col, static_cast<int>(want.size()), &attrs);
    if (got != want) {
        std::printf("%s: row %d col %d shows \"%s\", not \"%s\"\n", when, row, col, got.c_str(),
                    want.c_str());
        ++failures;
    }
    for (size_t i = 0; i < attrs.size(); ++i) {
        if (static_cast<unsigned char>(attrs[i]) != attr) {
            std::printf("%s: row %d col %zu has attribute %02X, not %02X\n", when, row,
                        col + i, static_cast<unsigned char>(attrs[i]), attr);
            ++failures;
            break;
        }
    }
}

// crt::system's `type` of a file this program writes, caught by con_hook in a
// window; the status of a `type` that fails. (Standard output is the caller's
// file, so printf and crt::puts go there, uncaught.)
void check_capture() {
    using namespace vyx;
    if (!(std::ofstream("vyx_note.txt") << "first line\nsecond line\n")) {
        std::printf("vyx_note.txt could not be written\n");
        ++failures;
        return;
    }
    Window* w = wframe(4, 10, 9, 40, 7, 1);  // the cursor goes to row 5, column 11
    con_hook();
    const int status = crt::system("type vyx_note.txt");
    con_unhook();
    if (status != 0) std::printf("type of a file gave status %d, not 0\n", status), ++failures;
    expect_row("caught", 5, 11, "first line", 0x17);
    expect_row("caught", 6, 11, "second line", 0x17);
    w = wclose(w);
    if (crt::system("type vyx_no_such_file.txt") == 0)
        std::printf("type of a missing file gave status 0\n"), ++failures;
    std::remove("vyx_note.txt");
}

constexpr vyx::TmenuItem page[] = {{'F', 2, "File"}, {'E', 10, "Edit"}, {'H', 18, "Help"}, {0, 0, nullptr}};
const void* const pages[] = {page, nullptr};
const char* const picks[] = {"alpha", "beta", "gamma", "delta", nullptr};

}  // namespace

int main() {
    using namespace vyx;
    cls();
    BarMenu bar = {nullptr, 1, 1, 3, 40, 15, 1, 0, 15, 1, " C++ ", 0, 2, 14, 1, 1, 7, 0, 0, pages};
    PickList list = {nullptr, 6, 10, 11, 30, 0, 7, 1, 0, 7, "", 0, 2, 0, 7, 15, 4, picks, 0, 0};
    if (!tmenu_open(&bar) || !picklist_open(&list)) {
        std::printf("a window did not open\n");
        return 1;
    }
    // Keys: Right, Enter for the bar; Down, Down, Enter for the list.
    const int command = tmenu(&bar);
    const int pick = picklist(&list);
    if (command != 'E') std::printf("tmenu gave %d, not 'E'\n", command), ++failures;
    if (pick != 2) std::printf("picklist gave %d, not 2\n", pick), ++failures;
    expect_row("open", 2, 11, "Edit", 0x71);
    expect_row("open", 2, 19, "Help", 0x1F);
    expect_row("open", 9, 11, " gamma             ", 0x4F);
    list.win = wclose(list.win);
    bar.win = wclose(bar.win);
    expect_row("closed", 2, 11, "    ", 0x07);
    if (top_window != nullptr) std::printf("a window is still open\n"), ++failures;
    check_capture();
    if (std::string(vyx::version()) != VYX_VERSION) {
        std::printf("vyx::version() gives %s, the headers %s\n", vyx::version(), VYX_VERSION);
        ++failures;
    }
    if (failures == 0)
        std::printf("C++ program on vyx %s: bar, pick list and caught type output as expected\n", VYX_VERSION);
    return failures == 0 ? 0 : 1;
}
