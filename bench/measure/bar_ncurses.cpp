// The peer of vyx_demo at its command bar, for the terminal benchmarks: an
// ncurses program that draws a framed bar of six items over a blue screen
// and waits for keys the way an ncurses program usually does (getch with
// keypad on, blocking). Left and Right move the highlight; F opens a small
// pull-down under Files, Esc closes it; Q ends the program. Each key is
// answered with one refresh, so the time from a key to the first byte of
// the frame that shows it can be set beside VYX's.
#include <curses.h>

#include <clocale>
#include <cstring>

namespace {

constexpr const char* ITEMS[] = {"Files", "Demos", "Edit", "quickRef", "Help", "Quit"};
constexpr int COUNT = 6;

void draw_bar(WINDOW* bar, int current) {
    wattrset(bar, COLOR_PAIR(1));
    werase(bar);
    box(bar, 0, 0);
    int col = 2;
    for (int i = 0; i < COUNT; ++i) {
        wattrset(bar, COLOR_PAIR(i == current ? 2 : 1));
        mvwaddstr(bar, 1, col, ITEMS[i]);
        col += static_cast<int>(std::strlen(ITEMS[i])) + 6;
    }
    wnoutrefresh(bar);
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_BLACK, COLOR_CYAN);
    init_pair(3, COLOR_YELLOW, COLOR_BLUE);
    bkgd(COLOR_PAIR(3) | ' ');
    erase();
    wnoutrefresh(stdscr);
    WINDOW* bar = newwin(3, COLS, 0, 0);
    WINDOW* menu = nullptr;
    int current = 0;
    draw_bar(bar, current);
    doupdate();
    for (;;) {
        const int key = getch();
        if (key == 'q' || key == 'Q') break;
        if (key == KEY_RIGHT) current = (current + 1) % COUNT;
        if (key == KEY_LEFT) current = (current + COUNT - 1) % COUNT;
        if ((key == 'f' || key == 'F') && menu == nullptr) {
            current = 0;
            menu = newwin(6, 16, 2, 1);
            wbkgd(menu, COLOR_PAIR(1));
            werase(menu);
            box(menu, 0, 0);
            mvwaddstr(menu, 1, 2, "Load");
            mvwaddstr(menu, 2, 2, "Directory");
            mvwaddstr(menu, 3, 2, "Save");
            mvwaddstr(menu, 4, 2, "Close");
        } else if (key == 27 && menu != nullptr) {
            delwin(menu);
            menu = nullptr;
            touchwin(stdscr);
            wnoutrefresh(stdscr);
        }
        draw_bar(bar, current);
        if (menu != nullptr) wnoutrefresh(menu);
        doupdate();
    }
    if (menu != nullptr) delwin(menu);
    delwin(bar);
    endwin();
    return 0;
}
