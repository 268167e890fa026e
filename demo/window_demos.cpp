// The Demos menu (a pull-down under the bar's "Demos" label) and its window
// demonstrations: a jumping advertisement, windows moved by keys or mouse,
// twenty random windows shuffled as fast as the machine goes, and a window
// whose contents scroll down and up.
#include "demo/demo.h"

namespace vyx::demo {

// ---------------------------------------------------------------- records

namespace {

constexpr PopupItem demos_items[] = {
    {'A', "A. Ratting Around  "}, {'B', "B. C Advertisment  "},
    {'C', "C. VYX On The Move "}, {'D', "D. Life is Random  "},
    {'E', "E. Scrolling Around"}, {'Q', "Q. Quit.           "},
    {0, nullptr},
};
static_assert(item_texts_fit(demos_items, 19));

constexpr PopupItem move_items[] = {
    {'1', "1. Move Window One Around"}, {'2', "2. Move Window Two Around"},
    {'3', "3. Move the Menu Around  "}, {'H', "H. Helpful Program Notes "},
    {'E', "E. End Demonstration.    "}, {0, nullptr},
};
static_assert(item_texts_fit(move_items, 25));

constexpr PopupMenu DEMOS_POPUP_START = {
    nullptr, 3, 15, 10, 36, 14, 1,   // yellow on blue
    1, 7, 1,                         // frame style 1, light grey on blue
    "", 0, 2, 7, 1,                  // no title; title colours light grey on blue
    14, 5,                           // bar: yellow on magenta
    0, demos_items,
};

constexpr PopupMenu MOVE_MENU_START = {
    nullptr, 1, 1, 7, 31, 4, 7,              // red on light grey
    2, 0, 7,                                 // frame style 2, black on light grey
    " Moving Window Menu ", 0, 2, 1, 7,      // centred on top, blue on light grey
    15, 1,                                   // bar: white on blue
    0, move_items,
};

constexpr const char* const advert_lines[] = {
    "Welcome to C", "The Powerful Language", "for", "Major Applications Software", nullptr,
};

constexpr const char* const move_help_page[] = {
    "Use the menu to select which window you want to move around.",
    "Once you have made your selection use the arrow keys to move",
    "the window around the screen or use the mouse to point where",
    "you want to move the window and \"click\" with  the left mouse",
    "key.  To return to the menu use the right Mouse key  or  the",
    "escape key.  This help screen can be invoked from  the  menu",
    "or by using F1 when moving windows around.                  ",
    " ",
    "Press any key to return",
    "",
    nullptr,
};
static_assert(lines_have_widths(move_help_page, {60, 60, 60, 60, 60, 60, 60, 1, 23, 0}));

constexpr int RANDOM_WINDOWS = 20;

// The generator is seeded from the low 16 bits of the time of day in seconds.
void seed_from_clock() { crt::srand(static_cast<unsigned>(crt::time_of_day()) & 0xFFFFu); }

int random_below(int n) { return crt::rand() % n; }

}  // namespace

PopupMenu demos_popup = DEMOS_POPUP_START;
PopupMenu move_menu = MOVE_MENU_START;

void reset_window_demo_records() {
    demos_popup = DEMOS_POPUP_START;
    move_menu = MOVE_MENU_START;
}

// ---------------------------------------------------------------- the Demos menu

void demos_menu() {
    hide_mouse();
    Window* w = popup_open(&demos_popup);
    show_mouse();
    // The popup runs only in its window; without one the menu simply ends.
    int key = 0;
    while (w != nullptr && key != 'Q' && key != KEY_ESC) {
        key = popup(&demos_popup);
        switch (key) {
            case 'A': mouse_demos(); break;
            case 'B': advert_demo(); break;
            case 'C': move_windows_demo(); break;
            case 'D': random_windows(); break;
            case 'E': scroll_demo(); break;
            default: break;
        }
    }
    hide_mouse();
    demos_popup.win = wclose(w);
    show_mouse();
}

// ---------------------------------------------------------------- the advertisement

void advert_demo() {
    int start = 0, end = 0;
    get_cursor_shape(&start, &end);
    set_cursor_shape(0, 0);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    set_frame_colors(14, 1);
    hide_mouse();
    Window* w = wframe(7, 19, 15, 60, 7, 1);
    if (w == nullptr) {
        // Nothing to show and nothing to move.
        show_mouse();
        set_cursor_shape(start, end);
        return;
    }
    // Centred on the screen, the lines fall inside the window and travel
    // with it.
    qputs_block(9, CENTER, 7, 1, advert_lines);
    show_mouse();
    seed_from_clock();
    int key = waitkey(3);
    for (int jumps = 0; jumps < 10 && key != KEY_ESC; ++jumps) {
        int top = random_below(rows) + 1;
        int left = random_below(cols) + 1;
        hide_mouse();
        wmove(w, top, left);
        show_mouse();
        key = waitkey(3);
    }
    hide_mouse();
    wclose(w);
    show_mouse();
    set_cursor_shape(start, end);
}

// ---------------------------------------------------------------- moving windows

void move_windows_demo() {
    set_frame_colors(0, 7);
    set_title_colors(4, 7);
    hide_mouse();
    Window* one = wframe(1, 33, 7, 53, 1, 7);
    wtitle(one, 0, 2, " Window One ");
    Window* two = wframe(1, 55, 7, 75, 4, 7);
    set_title_colors(1, 7);
    wtitle(two, 0, 2, " Window Two ");
    Window* m = popup_open(&move_menu);
    show_mouse();
    // Without its menu window the demonstration cannot be steered.
    int key = 0;
    while (m != nullptr && key != 'E') {
        if (mouse_present) mouse_goto(m->top + 1, m->left + 1);
        key = popup(&move_menu);
        Window* target = nullptr;
        switch (key) {
            case '1': target = one; break;
            case '2': target = two; break;
            case '3': target = m; break;
            case 'H': move_help(); break;
            default: break;
        }
        if (target != nullptr) move_loop(target);
    }
    hide_mouse();
    move_menu.win = wclose(m);
    wclose(one);
    wclose(two);
    show_mouse();
}

void move_loop(Window* w) {
    int top = w->top;
    int left = w->left;
    for (;;) {
        int key = getkey();
        if (key >= 'a' && key <= 'z') key -= 32;
        if (key == 'H' || key == KEY_F1 || key == MOUSE_BOTH) {
            move_help();
            continue;
        }
        if (key == MOUSE_RIGHT || key == KEY_ESC) return;
        if (key == MOUSE_LEFT) {
            int row = 0, col = 0, buttons = 0;
            mouse_status(&row, &col, &buttons);
            hide_mouse();
            wmove(w, row, col);
            top = w->top;
            left = w->left;
            show_mouse();
            continue;
        }
        bool vertical = key == KEY_UP || key == KEY_DOWN;
        bool horizontal = key == KEY_LEFT || key == KEY_RIGHT;
        if (!vertical && !horizontal) continue;
        if (key == KEY_UP) --top;
        if (key == KEY_DOWN) ++top;
        if (key == KEY_LEFT) --left;
        if (key == KEY_RIGHT) ++left;
        hide_mouse();
        wmove(w, top, left);
        show_mouse();
        // wmove keeps the window on the screen: follow where it really went.
        if (vertical) top = w->top;
        if (horizontal) left = w->left;
    }
}

void move_help() {
    Window* w = open_help(17, move_help_page);
    // Any key or button; the mouse cursor stays hidden until the next move
    // or the next run of the menu. Both buttons together called the help:
    // the key reader saw the right press and left the left one counted,
    // which would close the help at once. Presses made before it showed
    // are dropped.
    if (mouse_present) {
        mouse_pressed(0);
        mouse_pressed(1);
    }
    getkey();
    wclose(w);
}

// ---------------------------------------------------------------- random windows

void random_windows() {
    hide_mouse();
    set_font_rows(0, 8);
    seed_from_clock();
    int rows = 0, cols = 0;
    video_query(&rows, &cols);

    Window* windows[RANDOM_WINDOWS] = {};
    for (int i = 0; i < RANDOM_WINDOWS; ++i) {
        int top = random_below(rows - 6) + 1;
        int left = random_below(cols - 20) + 1;
        int fg = 0, bg = 0;
        do {
            fg = random_below(15) + 1;
            bg = random_below(7) + 1;
        } while (fg == bg);
        set_frame_colors(fg, bg);
        do {
            fg = random_below(16);
            bg = random_below(8);
        } while (fg == bg);
        windows[i] = wframe(top, left, top + 6, left + 20, fg, bg);
        wprintf(windows[i], 3, CENTER, "Window %02d", i + 1);
    }

    int source = SOURCE_NONE;
    while ((source = keyhit()) == SOURCE_NONE) {
        int top = random_below(rows - 6) + 1;
        int left = random_below(cols - 20) + 1;
        int i = random_below(RANDOM_WINDOWS);
        // A window that could not be opened is skipped: wmove needs one.
        if (windows[i] != nullptr) wmove(windows[i], top, left);
    }
    if (source != SOURCE_MOUSE) getkey();

    for (Window*& w : windows) w = wclose(w);
    set_font_rows(0, video.adapter == ADAPTER_EGA ? 14 : 16);
    show_mouse();
}

// ---------------------------------------------------------------- scrolling

void scroll_demo() {
    hide_mouse();
    set_frame_style(1);
    set_frame_colors(15, 2);
    set_title_colors(15, 4);
    Window* w = wexplode(6, 20, 18, 60, 15, 2);
    wtitle(w, 0, 0, " Window Scrolling ");
    for (int row = 3; row <= 7; ++row) wcputs(w, row, CENTER, 1, 2, " A sample window scrolling ");
    int source = SOURCE_NONE;
    do {
        tick_delay(9);
        wscroll(w, 1, 3);
        tick_delay(9);
        wscroll(w, 1, -3);
        source = keyhit();
    } while (source == SOURCE_NONE);
    if (source != SOURCE_MOUSE) drop_input(source);
    wclose(w);
}

}  // namespace vyx::demo
