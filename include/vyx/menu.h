/** @file
 * The four menu kinds: tmenu and lmenu (a bar of items in pages), popup
 * menus and pick lists. Each menu record belongs to the application and
 * begins with the same seventeen fields. */
#ifndef VYX_MENU_H
#define VYX_MENU_H

#include "window.h"

VYX_BEGIN

/** An item of a tmenu page. */
typedef struct TmenuItem {
    char hotkey;      /**< select character and result; 0 ends a page */
    int col;          /**< label column relative to the window's left edge */
    const char* text; /**< the label */
} TmenuItem;

/** An item of an lmenu page. */
typedef struct LmenuItem {
    char hotkey;      /**< select character and result; 0 ends a page */
    int col;          /**< label column relative to the window's left edge */
    const char* text; /**< the label */
    const char* info; /**< the info line shown while the item is highlighted */
} LmenuItem;

/** A bar of items in pages, run by tmenu or lmenu. */
typedef struct BarMenu {
    Window* win;       /**< the menu's window while it is open, else null */
    int top;           /**< window rectangle, frame included */
    int left;          /**< window rectangle, frame included */
    int bottom;        /**< window rectangle, frame included */
    int right;         /**< window rectangle, frame included */
    int fg;            /**< text foreground */
    int bg;            /**< text background */
    int frame_style;   /**< frame style 0-4 */
    int frame_fg;      /**< frame foreground */
    int frame_bg;      /**< frame background */
    const char* title; /**< window title, or null */
    int title_edge;    /**< the border the title is on */
    int title_align;   /**< where on that border */
    int title_fg;      /**< title foreground */
    int title_bg;      /**< title background */
    int bar_fg;        /**< highlight bar foreground */
    int bar_bg;        /**< highlight bar background */
    int item;          /**< highlighted item on the current page */
    int page;          /**< page shown */
    /** The pages in order, ended by a null pointer: arrays of TmenuItem for
     * tmenu, of LmenuItem for lmenu. */
    const void* const* pages;
} BarMenu;

/** An item of a popup menu. */
typedef struct PopupItem {
    char hotkey;      /**< 0 ends the list */
    const char* text; /**< null or empty in the end item */
} PopupItem;

/** A popup menu: a framed column of items. */
typedef struct PopupMenu {
    Window* win;            /**< the menu's window while it is open, else null */
    int top;                /**< window rectangle, frame included */
    int left;               /**< window rectangle, frame included */
    int bottom;             /**< window rectangle, frame included */
    int right;              /**< window rectangle, frame included */
    int fg;                 /**< text foreground */
    int bg;                 /**< text background */
    int frame_style;        /**< frame style 0-4 */
    int frame_fg;           /**< frame foreground */
    int frame_bg;           /**< frame background */
    const char* title;      /**< window title, or null */
    int title_edge;         /**< the border the title is on */
    int title_align;        /**< where on that border */
    int title_fg;           /**< title foreground */
    int title_bg;           /**< title background */
    int bar_fg;             /**< highlight bar foreground */
    int bar_bg;             /**< highlight bar background */
    int item;               /**< highlighted item */
    const PopupItem* items; /**< ended by an item whose hotkey is 0 */
} PopupMenu;

/** A pick list: a scrolling list of strings. */
typedef struct PickList {
    Window* win;              /**< the menu's window while it is open, else null */
    int top;                  /**< window rectangle, frame included */
    int left;                 /**< window rectangle, frame included */
    int bottom;               /**< window rectangle, frame included */
    int right;                /**< window rectangle, frame included */
    int fg;                   /**< text foreground */
    int bg;                   /**< text background */
    int frame_style;          /**< frame style 0-4 */
    int frame_fg;             /**< frame foreground */
    int frame_bg;             /**< frame background */
    const char* title;        /**< window title, or null */
    int title_edge;           /**< the border the title is on */
    int title_align;          /**< where on that border */
    int title_fg;             /**< title foreground */
    int title_bg;             /**< title background */
    int bar_fg;               /**< highlight bar foreground */
    int bar_bg;               /**< highlight bar background */
    const char* const* picks; /**< ended by a null pointer */
    int bar_row;              /**< row of the bar inside the window, from 0 */
    int pick;                 /**< index of the highlighted pick */
} PickList;

/** Opens and draws the bar menu `m` (its page and highlighted item as the record holds them) and
 * stores its window in m->win. The window, or null. */
Window* tmenu_open(BarMenu* m) VYX_LINK(tmenu_open);
/** Runs the bar menu opened by tmenu_open: hotkeys (any case), the cursor keys across items and
 * pages, and the mouse. The chosen item's hotkey as stored. */
int tmenu(BarMenu* m) VYX_LINK(tmenu);
/** Redraws the current page of `m` with its highlight. */
void tmenu_draw(BarMenu* m) VYX_LINK(tmenu_draw);
/** Moves the highlight of `m` from item `old_item` to item m->item. */
void tmenu_mark(BarMenu* m, int old_item) VYX_LINK(tmenu_mark);

/** Opens and draws the bar menu `m` as tmenu_open does, with the info line of the highlighted item.
 * The window, or null. */
Window* lmenu_open(BarMenu* m) VYX_LINK(lmenu_open);
/** Runs the bar menu opened by lmenu_open as tmenu does. The chosen item's hotkey, or 27 for Esc or
 * the right button. */
int lmenu(BarMenu* m) VYX_LINK(lmenu);
/** tmenu_draw with the info line. */
void lmenu_draw(BarMenu* m) VYX_LINK(lmenu_draw);
/** tmenu_mark with the info line. */
void lmenu_mark(BarMenu* m, int old_item) VYX_LINK(lmenu_mark);

/** Opens and draws the popup menu `m`, the bar on item m->item, and stores its window in m->win.
 * The window, or null. */
Window* popup_open(PopupMenu* m) VYX_LINK(popup_open);
/** Runs the popup menu opened by popup_open. The chosen item's hotkey; 27 for Esc or the right
 * button; KEY_LEFT or KEY_RIGHT for those arrow keys. */
int popup(PopupMenu* m) VYX_LINK(popup);
/** Moves the bar of `m` to item `n` and sets m->item; returns `n`. */
int popup_mark(PopupMenu* m, int n) VYX_LINK(popup_mark);

/** Opens and draws the pick list `m` and stores its window in m->win. The window, or null. */
Window* picklist_open(PickList* m) VYX_LINK(picklist_open);
/** Runs the pick list opened by picklist_open. The index of the chosen pick, or -1 for Esc or the
 * right button. */
int picklist(PickList* m) VYX_LINK(picklist);
/** Moves the bar one pick down, or one window page when `by_page` is nonzero and a page step is
 * possible. */
void picklist_down(PickList* m, int by_page) VYX_LINK(picklist_down);
/** Moves the bar one pick up, or one window page when `by_page` is nonzero and a page step is
 * possible. */
void picklist_up(PickList* m, int by_page) VYX_LINK(picklist_up);
/** Acts on a left click at screen cell (`row`, `col`): the index of the pick it chose, or -1. */
int picklist_click(int row, int col, PickList* m) VYX_LINK(picklist_click);

VYX_END

#endif
