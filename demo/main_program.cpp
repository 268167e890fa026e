// The demonstration's main program: start-up with the introduction, the
// command bar and its dispatch, the three small commands that live here
// (function-key bar, Edit, Help), the shared waits and the closing page.
#include "demo/demo.h"

namespace vyx::demo {

// ---------------------------------------------------------------- the command bar

namespace {

constexpr TmenuItem main_page_first[] = {
    {'F', 2, "Files"},    {'D', 15, "Demos"}, {'E', 27, "Edit"},
    {'R', 38, "quickRef"}, {'H', 55, "Help"},  {'Q', 70, "Quit"},
    {0, 0, nullptr},
};
constexpr TmenuItem main_page_second[] = {
    {'L', 2, "Lmenu"}, {'P', 19, "Pmenu"},   {'K', 33, "picKlist menu"},
    {'T', 54, "Tmenu"}, {'B', 69, "funcBar"}, {0, 0, nullptr},
};
constexpr const void* main_pages[] = {main_page_first, main_page_second, nullptr};

constexpr BarMenu MAIN_BAR_START = {
    nullptr, 1, 1, 3, 80,        // win; top, left, bottom, right
    14, 1,                       // yellow on blue
    1, 7, 1,                     // frame style 1, light grey on blue
    " VYX_DEMO ", 0, 2, 15, 1,   // title centred on the top border, white on blue
    14, 5,                       // bar: yellow on magenta
    0, 0, main_pages,            // item, page
};

}  // namespace

BarMenu main_bar = MAIN_BAR_START;
Window* intro_window = nullptr;

// ---------------------------------------------------------------- texts

constexpr const char* const intro_page1[] = {
    "VYX is a window library for personal computers of the PC  ",
    "family and true compatibles, and it builds with any C++20 ",
    "compiler that keeps to the standard.                      ",
    "It senses the display adapter and the monitor by itself,  ",
    "and its quick screen writes, qprintf(), qputs() and their ",
    "kin, go straight to video memory without snow on a CGA.   ",
    "Popup menus, bar menus and pick lists answer keyboard and ",
    "mouse alike, and windows open, move, scroll and explode.  ",
    "                                                          ",
    "VYX is freeware: use it, share it, build on it.           ",
    "                           Press any key to continue . . .",
    nullptr,
};
static_assert(lines_fit(intro_page1, 11, 58));

constexpr const char* const intro_page2[] = {
    "We, the author and co-author of VYX, prepared this          ",
    "demonstration.  It runs on the library's own built-in menus,",
    "because they show off many of its capabilities at once.     ",
    "Choose a command from the bar at the top with the keyboard  ",
    "(a hotkey, or the arrows and Enter), or point and click with",
    "the mouse.  Press any key to begin.                         ",
    nullptr,
};
static_assert(lines_fit(intro_page2, 6, 60));

constexpr const char* const closing_page[] = {
    "We hope you enjoyed the tour and that VYX serves you well ",
    "in programs of your own.  It is freeware: copy it and pass",
    "it on.                        Thank you for watching!     ",
    nullptr,
};
static_assert(lines_fit(closing_page, 3, 58));

constexpr const char* const credits[] = {
    "VYX",
    "the text-mode window library",
    "written by the VYX author",
    "with thanks to the co-author",
    nullptr,
};

constexpr char FUNC_BAR_TEXT[] =
    "F1-help   F2-edit   F3-options   F4-next    F5-goto   F6-zoom          <ESC>quit";
static_assert(sizeof FUNC_BAR_TEXT - 1 == 80);

constexpr const char* const help_page[] = {
    "wframe(), wtitle(), and w_block_write() can be used to",
    "create pop-up help screens",
    "",
    "The following commands are valid   ",
    "   b ---- make function Bar        ",
    "   d ---- Pulldown Demos Menu      ",
    "   e ---- Edit a file              ",
    "   f ---- do Files stuff           ",
    "   h,? -- Help (print this message)",
    "   k ---- picKlist menu demo       ",
    "   l ---- Lmenu (info line) demo   ",
    "   p ---- Pop up-menu demo         ",
    "   q ---- Quit vyx_demo            ",
    "   r ---- show vyx_qRef.txt        ",
    "   t ---- Top menu demo            ",
    " ",
    nullptr,
};
static_assert(lines_have_widths(help_page, {54, 26, 0, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35,
                                            35, 1}));

// ---------------------------------------------------------------- shared waits

void drop_input(int source) {
    // flushkeys leaves redirected input to the reads that follow (it is a
    // script, not type-ahead), so the one byte that ended the wait is read
    // here; a press was already taken by keyhit.
    if (source == SOURCE_STDIN) getkey();
    flushkeys();
}

void wait_any_key() {
    for (;;) {
        if (int source = keyhit(); source != SOURCE_NONE) {
            drop_input(source);
            return;
        }
    }
}

void wait_key_or_button() {
    for (;;) {
        if (int source = keyhit(); source != SOURCE_NONE) {
            drop_input(source);
            return;
        }
        if (mouse_present) {
            // Both counters are read on every pass so neither keeps a stale
            // press for a later wait.
            int right = mouse_pressed(1);
            int left = mouse_pressed(0);
            if (right != 0 || left != 0) return;
        }
    }
}

// ---------------------------------------------------------------- small commands

void func_bar() {
    hide_mouse();
    qputs(25, 1, 14, 1, FUNC_BAR_TEXT);
    show_mouse();
    wait_key_or_button();
    hide_mouse();
    qfill(25, 1, 25, 80, 15, 0, ' ');
    show_mouse();
}

void edit_stub() {
    hide_mouse();
    qputs(12, CENTER, 15, 0, "call Edit()");
    show_mouse();
    wait_key_or_button();
    hide_mouse();
    qputs(12, CENTER, 15, 0, "           ");
    show_mouse();
}

Window* open_help(int bottom, const char* const* page) {
    set_frame_colors(9, 0);
    set_title_colors(15, 4);
    hide_mouse();
    Window* w = wframe(5, 5, bottom, 75, 14, 0);
    wtitle(w, 0, 0, " Friendly Help ");
    w_block_write(w, 2, CENTER, page);
    return w;
}

void help_screen() {
    Window* w = open_help(23, help_page);
    show_mouse();
    if (w == nullptr) return;
    wait_key_or_button();
    hide_mouse();
    wclose(w);
    show_mouse();
}

// ---------------------------------------------------------------- the program

namespace {

void dispatch(int command) {
    switch (command) {
        case 'F': files_menu(); break;
        case 'D': demos_menu(); break;
        case 'E': edit_stub(); break;
        case 'R': quick_ref(); break;
        case 'H': help_screen(); break;
        case 'L': lmenu_demo(); break;
        case 'P': popup_demo(); break;
        case 'K': pick_demo(); break;
        case 'T': tmenu_demo(); break;
        case 'B': func_bar(); break;
        default: break;  // Q ends the loop; nothing else starts anything
    }
}

void introduction() {
    set_frame_colors(1, 0);
    intro_window = wexplode(6, 8, 20, 72, 14, 0);
    w_block_write(intro_window, 2, CENTER, intro_page1);
    waitkey(30);
    wclear(intro_window, 1);
    w_block_write(intro_window, 4, CENTER, intro_page2);
    waitkey(30);
    wclear(intro_window, 1);
    // Kept, frame and blank inside, for the closing page.
    whide(intro_window);
}

void closing() {
    hide_mouse();
    wshow(intro_window);
    w_block_write(intro_window, 3, CENTER, closing_page);
    wcolor(intro_window, 4, 0);
    w_block_write(intro_window, 8, CENTER, credits);
    waitkey(30);
    intro_window = wclose(intro_window);
}

// The cursor shape, the screen and the mouse as a program leaves them.
void give_back(int cursor_start, int cursor_end) {
    mouse_init();
    cls();
    set_cursor_shape(cursor_start, cursor_end);
}

}  // namespace

void reset_records() {
    main_bar = MAIN_BAR_START;
    intro_window = nullptr;
    reset_menu_demo_records();
    reset_files_records();
    reset_window_demo_records();
}

int demo_main() {
    cls();
    int cursor_start = 0, cursor_end = 0;
    get_cursor_shape(&cursor_start, &cursor_end);
    set_cursor_shape(0, 0);
    mouse_init();

    Window* bar = tmenu_open(&main_bar);
    if (bar == nullptr) {
        // Without its bar the program has no commands to offer: leave as
        // tidily as after Quit, but with a failure status and no farewell.
        give_back(cursor_start, cursor_end);
        return 1;
    }
    hide_mouse();
    introduction();
    show_mouse();

    int command = 0;
    while (command != 'Q') {
        command = tmenu(&main_bar);
        dispatch(command);
    }

    closing();
    main_bar.win = wclose(bar);
    give_back(cursor_start, cursor_end);
    crt::puts("---bye---\n");
    return 0;
}

}  // namespace vyx::demo
