// The peer of shuffle_vyx.cpp: the same random-windows shuffle written with
// ncurses + panel. The same srand(1)/rand() sequence in the same order
// gives the same windows (framed 7 x 21, the frame in its own colours, the
// inside filled in the window's colours, "Window NN" centred on the fourth
// row) and the same moves; each move puts the panel at its new place and on
// top.
//
//   measure_shuffle_ncurses WINDOWS ROWS MOVES COMPOSE_EVERY SEND_EVERY
//
// COMPOSE_EVERY: update_panels() after every so many moves; SEND_EVERY:
// doupdate() after every so many. The terminal is the one the program runs
// in (TERM, standard output). Under callgrind only the loop of moves is
// counted (--collect-atstart=no); around the loop the same markers as the
// VYX program's are written to standard output.
#include <curses.h>
#include <panel.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Without valgrind's headers the program still builds; it is then only
// counted whole.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4 ...) as curses colours.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short colour(int pc) {
    const short base = CURSES_COLOUR[pc & 7];
    return (pc & 8) != 0 && COLORS >= 16 ? static_cast<short>(base + 8) : base;
}

// One pair per foreground 0-15 and background 0-7.
short pair(int fg, int bg) { return static_cast<short>(1 + bg * 16 + fg); }

chtype bold_if_bright(int fg) { return (fg & 8) != 0 && COLORS < 16 ? A_BOLD : 0; }

void marker(const char* what) {
    const std::string text = std::string("\033]vyx-bench-") + what + "\007";
    if (::write(1, text.data(), text.size()) < 0) std::perror("marker");
}

int usage() {
    std::fprintf(stderr,
                 "usage: measure_shuffle_ncurses WINDOWS ROWS MOVES COMPOSE_EVERY SEND_EVERY\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return usage();
    const int count = std::atoi(argv[1]), rows = std::atoi(argv[2]);
    const long moves = std::atol(argv[3]);
    const long compose_every = std::atol(argv[4]), send_every = std::atol(argv[5]);
    if (count < 1 || rows < 7 || moves < 0 || compose_every < 1 || send_every < 1) return usage();

    std::setlocale(LC_ALL, "");
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        std::fprintf(stderr, "measure_shuffle_ncurses: the terminal cannot be driven\n");
        return 1;
    }
    raw();
    noecho();
    curs_set(0);
    start_color();
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) init_pair(pair(fg, bg), colour(fg), colour(bg));
    const int cols = COLS < 80 ? COLS : 80;

    std::srand(1);
    std::vector<PANEL*> panels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int top = std::rand() % (rows - 6) + 1, left = std::rand() % (cols - 20) + 1;
        const int frame_fg = std::rand() % 15 + 1, frame_bg = std::rand() % 7 + 1;
        const int fg = std::rand() % 16, bg = std::rand() % 8;
        WINDOW* w = newwin(7, 21, top - 1, left - 1);
        wbkgdset(w, ' ' | COLOR_PAIR(pair(fg, bg)) | bold_if_bright(fg));
        werase(w);
        wattrset(w,
                 static_cast<int>(COLOR_PAIR(pair(frame_fg, frame_bg)) | bold_if_bright(frame_fg)));
        box(w, 0, 0);
        wattrset(w, static_cast<int>(COLOR_PAIR(pair(fg, bg)) | bold_if_bright(fg)));
        char label[24];
        std::snprintf(label, sizeof label, "Window %02d", i + 1);
        mvwaddstr(w, 3, 1 + (19 - static_cast<int>(std::strlen(label))) / 2, label);
        panels[static_cast<size_t>(i)] = new_panel(w);
    }
    update_panels();
    doupdate();
    marker("start");

    CALLGRIND_TOGGLE_COLLECT;
    for (long n = 1; n <= moves; ++n) {
        const int top = std::rand() % (rows - 6) + 1, left = std::rand() % (cols - 20) + 1;
        PANEL* p = panels[static_cast<size_t>(std::rand() % count)];
        move_panel(p, top - 1, left - 1);
        top_panel(p);
        if (n % compose_every == 0) update_panels();
        if (n % send_every == 0) doupdate();
    }
    CALLGRIND_TOGGLE_COLLECT;

    marker("end");
    for (PANEL* p : panels) {
        WINDOW* w = panel_window(p);
        del_panel(p);
        delwin(w);
    }
    endwin();
    delscreen(screen);
    return 0;
}
