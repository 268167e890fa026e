// VYX beside curses and X11 in one C++ file: the prefixed-only mode. The
// constants are VYX_ (curses' KEY_UP is a macro); the operations and types
// are vyx::'s, X11's Window stays global. Opens a window, writes into it,
// reads one key (Down, from the keys on standard input) and checks both.
// Prints "ok" or the differences, and exits 1 on any.
#include <curses.h>
#define VYX_PREFIXED 1
#include <vyx/vyx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

int main() {
    int failures = 0;
    Window x_window = None;
    WINDOW* curses_window = nullptr;
    static_assert(KEY_UP != vyx::VYX_KEY_UP, "curses' KEY_UP is its own");
    vyx::Window* w = vyx::wframe(5, 10, 9, 40, 7, 1);
    vyx::wprintf(w, 1, 1, "up=%04X center=%d", vyx::VYX_KEY_UP, vyx::VYX_CENTER);
    vyx::cell cells[20];
    vyx::vm_save(1, 20, vyx::cell_address(6, 11, vyx::get_page()), cells);
    std::string text;
    for (vyx::cell c : cells) text += static_cast<char>(c & 0xFF);
    if (text != "up=4800 center=99   ") {
        std::printf("the window shows \"%s\"\n", text.c_str());
        ++failures;
    }
    int key = vyx::getkey();
    if (key != vyx::VYX_KEY_DOWN) {
        std::printf("the key read is %04X, not VYX_KEY_DOWN\n", key & 0xFFFF);
        ++failures;
    }
    w = vyx::wclose(w);
    if (w != nullptr || x_window != None || curses_window != nullptr) ++failures;
    std::puts(failures == 0 ? "ok" : "failed");
    return failures == 0 ? 0 : 1;
}
