// vyx_demo: the demonstration program of the VYX library. Every command of
// its command bar is a function here, so a session can be driven command by
// command; the static menu records live beside the code that uses them and
// keep their highlighted item (and page) from one use to the next.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vyx.h"

namespace vyx::demo {

// ---------------------------------------------------------------- shared helpers

// The mouse cursor is hidden while the screen changes and shown before a
// wait; without a driver nothing is called.
inline void hide_mouse() {
    if (mouse_present) mouse_hide();
}
inline void show_mouse() {
    if (mouse_present) mouse_show();
}

constexpr size_t text_length(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// For static_assert: every line of a null-terminated list (the null not
// counted) has exactly `width` characters, and there are `count` of them.
template <size_t N>
constexpr bool lines_fit(const char* const (&lines)[N], size_t count, size_t width) {
    if (N != count + 1 || lines[N - 1] != nullptr) return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (text_length(lines[i]) != width) return false;
    return true;
}

// For static_assert: a null-terminated list whose lines have the given
// widths, one a line, in order.
template <size_t N>
constexpr bool lines_have_widths(const char* const (&lines)[N], const size_t (&widths)[N - 1]) {
    if (lines[N - 1] != nullptr) return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (text_length(lines[i]) != widths[i]) return false;
    return true;
}

// For static_assert: a table of texts (no null end) with the given widths.
template <size_t N>
constexpr bool texts_have_widths(const char* const (&texts)[N], const size_t (&widths)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (text_length(texts[i]) != widths[i]) return false;
    return true;
}

// For static_assert: every item text of a menu's item list (up to the end
// item, hotkey 0) has exactly `width` characters.
template <typename Item, size_t N>
constexpr bool item_texts_fit(const Item (&items)[N], size_t width) {
    if (items[N - 1].hotkey != 0) return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (text_length(items[i].text) != width) return false;
    return true;
}

// ---------------------------------------------------------------- main program

// The program: introduction, command bar, closing page. Returns the exit
// status: 0 after Quit, 1 when the command bar cannot be opened (then the
// screen is cleared, the cursor shape restored and nothing is written).
int demo_main();

// Puts every static menu record back in its start state (no window, first
// item, first page). A program starts with them so; tests that run the
// program more than once in one process call this between runs.
void reset_records();
// The same for the records of one unit each.
void reset_menu_demo_records();
void reset_files_records();
void reset_window_demo_records();

// Throws away the input that keyhit reported as `source` and whatever else
// was typed ahead: the key that ends a wait is never read again, from the
// keyboard or from redirected input.
void drop_input(int source);
// Waits for any key or counted mouse press, then throws pending input away.
void wait_any_key();
// As wait_any_key, and with a mouse also stops at a press of either button.
void wait_key_or_button();

// Opens a help window from row 5 to `bottom`, columns 5 to 75, yellow on
// black in a light blue frame, " Friendly Help " in white on red at the
// top left, the page centred from its second row; the mouse cursor hidden.
// Leaves those frame and title colours set. Null when it cannot be opened.
Window* open_help(int bottom, const char* const* page);

// The place of `key` in the hotkeys `keys`, or -1 when it is not there.
inline int key_index(const char* keys, int key) {
    for (int i = 0; keys[i] != '\0'; ++i)
        if (keys[i] == key) return i;
    return -1;
}

void func_bar();
void edit_stub();
void help_screen();

extern BarMenu main_bar;
// The introduction window, hidden while the command bar runs.
extern Window* intro_window;

// Texts of the main program, each a null-terminated line list.
extern const char* const intro_page1[];
extern const char* const intro_page2[];
extern const char* const closing_page[];
extern const char* const credits[];
extern const char* const help_page[];
extern const char FUNC_BAR_TEXT[];

// ---------------------------------------------------------------- menu demonstrations

void pick_demo();
void lmenu_demo();
void popup_demo();
void tmenu_demo();

extern PickList demo_picklist;
extern BarMenu demo_lmenu;
extern PopupMenu demo_popup;
extern BarMenu demo_tmenu;

extern const char* const pick_help[];
extern const char* const lmenu_help[];
extern const char* const popup_help[];
extern const char* const tmenu_help[];

// ---------------------------------------------------------------- Files menu

void files_menu();
// Runs action n (0 Load .. 5 sHell) and returns its result (0); 99 for any
// other number, with nothing done.
int files_action(int n);
int show_directory();
int file_Load();
int file_New();
int file_Save();
int file_Write();
int go_sHell();
void quick_ref();

// The quick reference's file and the command line that types it: the name
// alone when the first of `folders` (the current one) holds it or none does,
// else the full path of the first folder that holds it.
constexpr const char* QUICK_REF_FILE = "vyx_qref.txt";
std::string quick_ref_command(const std::vector<std::string>& folders);
// The current folder, the executable's folder and the installed data folder.
std::vector<std::string> quick_ref_folders();

extern PopupMenu files_popup;

// ---------------------------------------------------------------- mouse demonstrations

// 0 after the three demonstrations, 1 without a mouse, 2 when the set-up failed.
int mouse_demos();
// Switches EGA and VGA to 43 or 50 rows and saves the screen. 1 done; 0 when
// the backdrop cannot be opened, with the font already put back.
int mouse_demo_begin(Window** backdrop, int* start, int* end);
void mouse_demo_end(int start, int end);
void confined_mouse();
void which_button();
// Gives back the screen saved by mouse_demo_begin (closing the backdrop and
// setting it to null), then lets the user drag a window.
void drag_window(Window** backdrop);

extern const char* const no_mouse_message[];

// ---------------------------------------------------------------- window demonstrations

void demos_menu();
void advert_demo();
void move_windows_demo();
void move_loop(Window* w);
void move_help();
void random_windows();
void scroll_demo();

extern PopupMenu demos_popup;
extern PopupMenu move_menu;

}  // namespace vyx::demo
