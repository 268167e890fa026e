// The Files menu (a pull-down under the bar's "Files" label) and the quick
// reference: both show a command's console output caught into a window.
#include "demo/demo.h"

namespace vyx::demo {

// ---------------------------------------------------------------- record

namespace {

constexpr PopupItem files_items[] = {
    {'L', " Load        "}, {'N', " New         "}, {'S', " Save        "},
    {'W', " Write to ..."}, {'D', " Directory   "}, {'H', " sHell       "},
    {'Q', " Quit        "}, {0, nullptr},
};
static_assert(item_texts_fit(files_items, 13));

constexpr PopupMenu FILES_POPUP_START = {
    nullptr, 3, 2, 11, 17, 14, 1,   // yellow on blue
    1, 7, 1,                        // frame style 1, light grey on blue
    "", 0, 2, 1, 7,                 // no title; title colours blue on light grey
    14, 5,                          // bar: yellow on magenta
    0, files_items,
};

// The hotkeys that start an action, in the order of the action numbers.
constexpr char ACTION_KEYS[] = "LNSWDH";

// A placeholder names the call it stands for on row 12 until any key or
// button, then blanks exactly that text.
int placeholder(const char* text, const char* blanks) {
    hide_mouse();
    qputs(12, CENTER, 15, 0, text);
    show_mouse();
    wait_any_key();
    hide_mouse();
    qputs(12, CENTER, 15, 0, blanks);
    show_mouse();
    return 0;
}

}  // namespace

PopupMenu files_popup = FILES_POPUP_START;

void reset_files_records() { files_popup = FILES_POPUP_START; }

// ---------------------------------------------------------------- the menu and its actions

void files_menu() {
    hide_mouse();
    Window* w = popup_open(&files_popup);
    show_mouse();
    // The popup runs only in its window; without one the menu simply ends.
    int key = 0;
    while (w != nullptr && key != 'Q' && key != KEY_ESC) {
        key = popup(&files_popup);
        int action = key_index(ACTION_KEYS, key);
        if (action >= 0) files_action(action);
    }
    hide_mouse();
    files_popup.win = wclose(w);
    show_mouse();
}

int files_action(int n) {
    switch (n) {
        case 0: return file_Load();
        case 1: return file_New();
        case 2: return file_Save();
        case 3: return file_Write();
        case 4: return show_directory();
        case 5: return go_sHell();
        default: return 99;
    }
}

int file_Load() { return placeholder("file_Load()", "           "); }
int file_New() { return placeholder("file_New()", "          "); }
int file_Save() { return placeholder("file_Save()", "           "); }
int file_Write() { return placeholder("file_Write()", "            "); }
int go_sHell() { return placeholder("go_sHell()", "          "); }

namespace {

// A command's console output caught into a window in light grey on blue,
// framed in yellow on blue, then its closing message under it; the window
// is returned with the console still hooked to it.
Window* caught_command(int top, int left, int bottom, int right, int edge, int align,
                       const char* title, const char* command, const char* message) {
    set_frame_colors(14, 1);
    Window* w = wframe(top, left, bottom, right, 7, 1);
    wtitle(w, edge, align, title);
    con_hook();
    crt::system(command);
    crt::puts(message);
    return w;
}

}  // namespace

int show_directory() {
    hide_mouse();
    // Frame style and title colours stay as the Files popup set them.
    Window* w = caught_command(1, 18, 25, 59, 1, 1, " CURRENT DIRECTORY ", "dir /p",
                               "====== nifty! any key to return ======");
    con_unhook();
    show_mouse();
    wait_any_key();
    hide_mouse();
    wclose(w);
    show_mouse();
    return 0;
}

void quick_ref() {
    hide_mouse();
    set_title_colors(7, 4);
    const std::string command = quick_ref_command(quick_ref_folders());
    Window* w = caught_command(1, 1, 20, 80, 0, 2, " VYX_QREF.TXT ", command.c_str(),
                               "====== wow! any key to return ======");
    // The wait keeps the hook and the hidden mouse cursor: nothing else can
    // write into the window meanwhile.
    wait_any_key();
    con_unhook();
    wclose(w);
    show_mouse();
}

}  // namespace vyx::demo
