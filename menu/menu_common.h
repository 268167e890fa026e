// What the four menu kinds share: the pointer discipline, the hotkey fold,
// the frame and title settings taken from a record, and the bar menu's run
// loop that tmenu and lmenu both drive. Internal to menu/; the code is in
// pointer.cpp, record_window.cpp and bar_menu.cpp.
#pragma once
#include <cstring>

#include "menu/menu.h"
#include "window/window.h"

namespace vyx::menu_detail {

// ---------------------------------------------------------------- the pointer (pointer.cpp)

// The driver draws its software cursor into video memory, so it must be off
// the screen whenever a menu changes cells (or a window saves them); the
// menus show it again before they wait for input. Without a mouse these do
// nothing.
void pointer_hide();
void pointer_show();

// Keeps the pointer off the screen for one drawing step and then puts it
// back as it found it. Inside a menu's loop it was shown, so it is shown
// again; a caller that hid it to draw several things finds it still hidden.
class PointerOff {
  public:
    PointerOff();
    ~PointerOff();
    PointerOff(const PointerOff&) = delete;
    PointerOff& operator=(const PointerOff&) = delete;

  private:
    bool was_shown_;
};

// Raises a menu's window with the pointer off the screen, then shows the
// pointer for the key reading that follows.
void raise_for_input(Window* w);

// The pointer's cell for a left click. False without a mouse: a mouse key
// can still arrive from redirected input (bytes 0, FEh), and then there is
// no driver to ask.
bool click_position(int& row, int& col);

// ---------------------------------------------------------------- hotkeys

// Only a to z fold, and only codes 0 to 255 are characters at all; every
// other code is compared unchanged and so never matches a stored hotkey.
constexpr int fold_key(int code) { return code >= 'a' && code <= 'z' ? code - 32 : code; }

// A stored hotkey as the menu returns it: 1 to 255, whatever the signedness
// of char.
constexpr int hotkey_code(char hotkey) { return static_cast<unsigned char>(hotkey); }

constexpr bool hotkey_matches(char hotkey, int key) {
    return fold_key(hotkey_code(hotkey)) == fold_key(key);
}

inline int text_length(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Items of a page or a popup list: up to the one whose hotkey is 0.
template <class Item>
int count_items(const Item* items) {
    int n = 0;
    if (items)
        while (items[n].hotkey != 0) ++n;
    return n;
}

// ---------------------------------------------------------------- records (record_window.cpp)

// Every record begins with the same seventeen fields, so one template serves
// the open steps all kinds begin with: the record's frame and title settings
// (left in force), the window opened, cleared and framed, the rectangle
// actually opened copied back into the record, and the title (none for a
// null one). False, with nothing drawn, when the window could not be opened.
// The caller keeps the pointer off the screen. For BarMenu, PopupMenu and
// PickList.
template <class Record>
bool open_window(Record* m);

// The page arrows on the frame, on the first row inside it: up arrow on the
// left edge, down arrow on the right edge, in the frame colours. For BarMenu
// and PickList.
template <class Record>
void put_arrows(const Record* m);

// ---------------------------------------------------------------- bar menus (bar_menu.cpp)

// Each for TmenuItem and LmenuItem.

// The current item of the current page, null when the record points at
// none (an empty page, or positions the application set out of range).
template <class Item>
const Item* current_item(const BarMenu* m);

// Clears inside the frame, writes the labels of the current page on window
// row 1 and highlights the current item. The caller hides the pointer.
template <class Item>
void draw_labels(const BarMenu* m);

// The two recolourings of a highlight move. The caller hides the pointer.
template <class Item>
void move_highlight(const BarMenu* m, int old_item);

// The open steps of both bar menus; `draw` shows the first page.
template <class Item>
Window* bar_open(BarMenu* m, void (*draw)(BarMenu*));

// How tmenu and lmenu differ in their loop.
struct BarKind {
    void (*draw)(BarMenu*);
    void (*mark)(BarMenu*, int old_item);
    bool escape_leaves;  // Esc and the right button return 27 (lmenu) or act as Home (tmenu)
};

constexpr int ESCAPED = 27;

// Runs a bar menu until the user chooses; the chosen item's hotkey, or
// ESCAPED when the kind lets Esc leave. A record that is not open, and a
// menu with no item at all, return 0 at once: nothing could be chosen.
template <class Item>
int bar_run(BarMenu* m, const BarKind& kind);

}  // namespace vyx::menu_detail
