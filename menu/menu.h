// The four menu kinds: tmenu and lmenu (a bar of items in pages), popup
// menus and pick lists. Each record begins with the same seventeen fields.
#pragma once

#include "window/window.h"

namespace vyx {

struct TmenuItem {
    char hotkey;       // select character and result; 0 ends a page
    int col;           // label column relative to the window's left edge
    const char* text;  // the label
};

struct LmenuItem {
    char hotkey;
    int col;
    const char* text;
    const char* info;  // the info line shown while the item is highlighted
};

struct BarMenu {
    Window* win;
    int top, left, bottom, right;
    int fg, bg;
    int frame_style, frame_fg, frame_bg;
    const char* title;
    int title_edge, title_align, title_fg, title_bg;
    int bar_fg, bar_bg;
    int item;  // highlighted item on the current page
    int page;  // page shown
    // The pages in order, ended by a null pointer: arrays of TmenuItem for
    // tmenu, of LmenuItem for lmenu.
    const void* const* pages;
};

struct PopupItem {
    char hotkey;       // 0 ends the list
    const char* text;  // null or empty in the end item
};

struct PopupMenu {
    Window* win;
    int top, left, bottom, right;
    int fg, bg;
    int frame_style, frame_fg, frame_bg;
    const char* title;
    int title_edge, title_align, title_fg, title_bg;
    int bar_fg, bar_bg;
    int item;
    const PopupItem* items;
};

struct PickList {
    Window* win;
    int top, left, bottom, right;
    int fg, bg;
    int frame_style, frame_fg, frame_bg;
    const char* title;
    int title_edge, title_align, title_fg, title_bg;
    int bar_fg, bar_bg;
    const char* const* picks;  // ended by a null pointer
    int bar_row;               // row of the bar inside the window, from 0
    int pick;                  // index of the highlighted pick
};

Window* tmenu_open(BarMenu* m);
int tmenu(BarMenu* m);
void tmenu_draw(BarMenu* m);
void tmenu_mark(BarMenu* m, int old_item);

Window* lmenu_open(BarMenu* m);
int lmenu(BarMenu* m);
void lmenu_draw(BarMenu* m);
void lmenu_mark(BarMenu* m, int old_item);

Window* popup_open(PopupMenu* m);
int popup(PopupMenu* m);
int popup_mark(PopupMenu* m, int n);

Window* picklist_open(PickList* m);
int picklist(PickList* m);
void picklist_down(PickList* m, int by_page);
void picklist_up(PickList* m, int by_page);
int picklist_click(int row, int col, PickList* m);

}  // namespace vyx
