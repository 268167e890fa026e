// The menu demonstrations: one command each for the pick list, lmenu, the
// popup menu and tmenu. Each saves the screen in a backdrop window, explains
// its menu in an instruction window, runs the menu and reports every choice,
// then closes its three windows in reverse order.
#include <iterator>

#include "demo/demo.h"

namespace vyx::demo {

// ---------------------------------------------------------------- records

namespace {

constexpr const char* demo_picks[] = {
    "Methodology",    "Word Processors", "C Compiler",     "Pascal Compiler",
    "3270 Emulation", "Communications",  "COBOL Compiler", "MASM",
    nullptr,
};

constexpr LmenuItem lmenu_page_first[] = {
    {'A', 2, "Add", "Add an Entry to Database"},
    {'C', 17, "Change", "Change a Database Entry"},
    {'D', 33, "Delete", "Delete a Database Entry"},
    {0, 0, nullptr, nullptr},
};
constexpr LmenuItem lmenu_page_second[] = {
    {'P', 2, "Purge", "Purge the Workfile"},
    {'S', 18, "Send", "Send Electronic Mail"},
    {'E', 35, "Exit", "Exit the Program"},
    {0, 0, nullptr, nullptr},
};
constexpr const void* lmenu_pages[] = {lmenu_page_first, lmenu_page_second, nullptr};

constexpr PopupItem demo_popup_items[] = {
    {'1', "1. Methodology                   "},
    {'2', "2. Word Processors               "},
    {'3', "3. KLO Mainframe Communications  "},
    {'4', "4. C Programming Environment     "},
    {'5', "5. Pascal Programming Environment"},
    {'e', "E. Esc or Right Mouse Key - Exit "},
    {0, nullptr},
};
static_assert(item_texts_fit(demo_popup_items, 33));

constexpr TmenuItem tmenu_page_first[] = {
    {'A', 2, "Add"}, {'C', 17, "Change"}, {'E', 33, "Exit"}, {0, 0, nullptr},
};
constexpr TmenuItem tmenu_page_second[] = {
    {'P', 2, "Purge"}, {'S', 18, "Send"}, {'D', 35, "Delete"}, {0, 0, nullptr},
};
constexpr const void* tmenu_pages[] = {tmenu_page_first, tmenu_page_second, nullptr};

constexpr PickList PICKLIST_START = {
    nullptr, 15, 30, 19, 50, 0, 7,          // black on light grey
    2, 4, 7,                                // frame style 2, red on light grey
    " Main Menu ", 0, 2, 1, 7,              // centred on top, blue on light grey
    15, 1,                                  // bar: white on blue
    demo_picks, 0, 0,                       // bar_row, pick
};
constexpr BarMenu LMENU_START = {
    nullptr, 22, 1, 25, 80, 1, 7,           // blue on light grey
    0, 4, 7,                                // frame style 0, red on light grey
    " Lmenu Type ", 0, 0, 0, 7,             // left on top, black on light grey
    15, 1,                                  // bar: white on blue
    0, 0, lmenu_pages,
};
constexpr PopupMenu POPUP_START = {
    nullptr, 13, 20, 20, 60, 0, 7,          // black on light grey
    2, 4, 7,                                // frame style 2, red on light grey
    " Main Menu ", 0, 2, 1, 7,              // centred on top, blue on light grey
    15, 1,                                  // bar: white on blue
    0, demo_popup_items,
};
constexpr BarMenu TMENU_START = {
    nullptr, 16, 1, 18, 80, 14, 1,          // yellow on blue
    1, 7, 1,                                // frame style 1, light grey on blue
    " Tmenu Type ", 0, 2, 15, 1,            // centred on top, white on blue
    14, 5,                                  // bar: yellow on magenta
    0, 0, tmenu_pages,
};

}  // namespace

PickList demo_picklist = PICKLIST_START;
BarMenu demo_lmenu = LMENU_START;
PopupMenu demo_popup = POPUP_START;
BarMenu demo_tmenu = TMENU_START;

void reset_menu_demo_records() {
    demo_picklist = PICKLIST_START;
    demo_lmenu = LMENU_START;
    demo_popup = POPUP_START;
    demo_tmenu = TMENU_START;
}

// ---------------------------------------------------------------- texts

constexpr const char* const pick_help[] = {
    "To use  the Pick  List Menu  use the \x18\x19 arrow  keys,",
    "to place the cursor  bar on  the  desired  selection",
    "and then press  enter.  Or, use the Mouse  to  point",
    "and shoot the  selection you want.  ESC or the right",
    "Mouse  key will end the demo.   There  may  be  more",
    "picks  than can be shown in the window. You may  use",
    "the arrow  keys or the Mouse to scroll them.        ",
    nullptr,
};
static_assert(lines_fit(pick_help, 7, 52));

constexpr const char* const lmenu_help[] = {
    "To use this menu you may use the arrow keys, PgUp, PgDn,",
    "Home and the End keys. More than one menu may be stacked",
    "into one window, therefore, you may  page  through them.",
    "Arrow to your selection and press enter, or  use the hot",
    "character (usually the first character of the selection)",
    "or use the Mouse.  You may use the Mouse to page through",
    "the menus by clicking on the arrows at  either  side  of",
    "the menu.  Play with it .... it will suprise you!       ",
    nullptr,
};
static_assert(lines_fit(lmenu_help, 8, 56));

constexpr const char* const popup_help[] = {
    "To use the  Popup  Menu  use  the  \x18\x19  arrow  keys,",
    "to place the cursor bar on  the  desired  selection",
    "and then press enter.  Or, use the SELECT CHARACTER",
    "at left of each selection, or...use  the  Mouse  to",
    "point and shoot the selection you want.  ESC or the",
    "right Mouse key will end the demo.                 ",
    nullptr,
};
static_assert(lines_fit(popup_help, 6, 51));

constexpr const char* const tmenu_help[] = {
    "The 'tmenu' function was generated by customizing the    ",
    "'lmenu' code. The 'info' line was removed and ESC was    ",
    "changed to act as a home key and bring you back to the   ",
    "top menu. A specific action is required quit -- a key    ",
    "entry of 'e' or 'E' or a mouse click on 'Exit' in the    ",
    "menu bar.  The author's source code is thoroughly commented",
    "and the effort to create a custom menu type was minimal. ",
    "                              ... Thanks, VYX author! ...",
    nullptr,
};
static_assert(lines_have_widths(tmenu_help, {57, 57, 57, 57, 57, 59, 57, 57}));

namespace {

// Answers shown for the chosen item.
constexpr const char* popup_names[] = {
    "Methodology", "Word Processors", "KLO Mainframe Communications",
    "C Programming Environment", "Pascal Programming Environment",
};
// lmenu answers by its hotkeys; anything else (E, Esc) blanks the answer.
constexpr char LMENU_KEYS[] = "ACDPS";
constexpr const char* lmenu_answers[] = {
    "call Add()     ", "call Change()  ", "call Delete()  ",
    "call Purge()   ", "call Send()    ", "               ",
};
static_assert(texts_have_widths(lmenu_answers, {15, 15, 15, 15, 15, 15}));
// tmenu answers by its hotkeys; Exit blanks the answer.
constexpr char TMENU_KEYS[] = "ACEPSD";
constexpr const char* tmenu_answers[] = {
    "call Add()     ", "call Change()  ", "               ",
    "call Purge()   ", "call Send()    ", "call Delete() ",
};
static_assert(texts_have_widths(tmenu_answers, {15, 15, 15, 15, 15, 14}));
// One answer a hotkey; lmenu's has the blank answer after them.
static_assert(std::size(LMENU_KEYS) - 1 + 1 == std::size(lmenu_answers));
static_assert(std::size(TMENU_KEYS) - 1 == std::size(tmenu_answers));

// ---------------------------------------------------------------- the common frame

// A bare window over the whole screen that only saves it: closing it last
// gives back everything, the direct screen writes of the demonstration too.
Window* open_backdrop() {
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    hide_mouse();
    return wopen(1, 1, rows, cols);
}

// The window that explains a demonstration's menu: frame and title colours
// set first (they stay set), then the window, its title and its text,
// centred from `text_row`.
struct Instructions {
    int frame_fg, frame_bg, title_fg, title_bg;
    bool explode;
    int top, left, bottom, right, fg, bg;
    const char* title;
    int title_edge, title_align;
    int text_row;
    const char* const* text;
};

Window* open_instructions(const Instructions& in) {
    set_frame_colors(in.frame_fg, in.frame_bg);
    set_title_colors(in.title_fg, in.title_bg);
    Window* w = in.explode ? wexplode(in.top, in.left, in.bottom, in.right, in.fg, in.bg)
                           : wframe(in.top, in.left, in.bottom, in.right, in.fg, in.bg);
    wtitle(w, in.title_edge, in.title_align, in.title);
    w_block_write(w, in.text_row, CENTER, in.text);
    return w;
}

void close_all(Window* menu, Window* instructions, Window* backdrop) {
    hide_mouse();
    wclose(menu);
    wclose(instructions);
    wclose(backdrop);
}

// Blanks screen row 22 and writes the choice centred on it.
void report_on_row_22(const char* text) {
    hide_mouse();
    qhline(22, 1, 0, 0, ' ', 80);
    qputs(22, CENTER, 4, 7, text);
    show_mouse();
}

void report(int row, int col, const char* answer) {
    hide_mouse();
    qputs(row, col, 15, 0, answer);
    show_mouse();
}

}  // namespace

// ---------------------------------------------------------------- the demonstrations

void pick_demo() {
    Window* backdrop = open_backdrop();
    if (backdrop == nullptr) {
        show_mouse();
        return;
    }
    Window* instructions = open_instructions({
        1, 7, 0, 7,                                // frame blue, title black
        true, 2, 10, 12, 70, 4, 7,                 // exploding, red on light grey
        " Pick List Menu Instructions ", 0, 0,     // top border, left
        2, pick_help,
    });
    Window* menu = picklist_open(&demo_picklist);
    show_mouse();
    // The list needs its window; without it there is nothing to choose from.
    while (menu != nullptr) {
        int choice = picklist(&demo_picklist);
        if (choice == -1) break;
        report_on_row_22(demo_picklist.picks[choice]);
    }
    close_all(menu, instructions, backdrop);
    demo_picklist.win = nullptr;
}

void lmenu_demo() {
    // Runs without the backdrop when it cannot be opened; the prompt and the
    // last answer then stay on the screen.
    Window* backdrop = open_backdrop();
    Window* instructions = open_instructions({
        1, 7, 4, 7,                                // frame blue, title red
        true, 2, 10, 13, 70, 0, 7,                 // exploding, black on light grey
        " Lmenu Instructions ", 1, 0,              // bottom border, left
        2, lmenu_help,
    });
    qputs(20, 30, 15, 4, "Your Choice: ");
    Window* menu = lmenu_open(&demo_lmenu);
    show_mouse();
    int key = 0;
    while (menu != nullptr && key != 'E' && key != KEY_ESC) {
        key = lmenu(&demo_lmenu);
        const int answer = key_index(LMENU_KEYS, key);
        report(20, 44, lmenu_answers[answer < 0 ? int(std::size(lmenu_answers)) - 1 : answer]);
    }
    close_all(menu, instructions, backdrop);
    demo_lmenu.win = nullptr;
}

void popup_demo() {
    Window* backdrop = open_backdrop();
    if (backdrop == nullptr) {
        show_mouse();
        return;
    }
    Window* instructions = open_instructions({
        1, 7, 0, 7,                                // frame blue, title black
        true, 2, 10, 11, 70, 4, 7,                 // exploding, red on light grey
        " Popup Menu Instructions ", 0, 0,         // top border, left
        2, popup_help,
    });
    Window* menu = popup_open(&demo_popup);
    show_mouse();
    int key = 0;
    while (menu != nullptr && key != KEY_ESC && key != 'e') {
        key = popup(&demo_popup);
        if (key >= '1' && key <= '5') report_on_row_22(popup_names[key - '1']);
    }
    close_all(menu, instructions, backdrop);
    demo_popup.win = nullptr;
}

void tmenu_demo() {
    Window* backdrop = open_backdrop();
    if (backdrop == nullptr) {
        show_mouse();
        return;
    }
    set_frame_style(2);
    Window* instructions = open_instructions({
        15, 7, 0, 7,                               // frame white, title black
        false, 2, 10, 11, 70, 4, 7,                // framed at once, red on light grey
        " Top menu instructions ", 1, 1,           // bottom border, right
        1, tmenu_help,
    });
    Window* menu = tmenu_open(&demo_tmenu);
    show_mouse();
    int key = 0;
    int answer = 0;
    while (menu != nullptr && key != 'E' && key != KEY_ESC) {
        key = tmenu(&demo_tmenu);
        // Any other value keeps the answer shown last.
        if (const int chosen = key_index(TMENU_KEYS, key); chosen >= 0) answer = chosen;
        report(14, CENTER, tmenu_answers[answer]);
    }
    close_all(menu, instructions, backdrop);
    demo_tmenu.win = nullptr;
}

}  // namespace vyx::demo
