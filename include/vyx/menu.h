/** @file
 * The four menu kinds: tmenu and lmenu (a bar of items in pages), popup
 * menus and pick lists. Each menu record belongs to the application and
 * begins with the same seventeen fields. */
#ifndef VYX_MENU_H
#define VYX_MENU_H

#include "window.h"

VYX_BEGIN

/** An item of a tmenu page. */
typedef struct VYX_NAME(TmenuItem) {
    char hotkey;      /**< select character and result; 0 ends a page */
    int col;          /**< label column relative to the window's left edge */
    const char* text; /**< the label */
} VYX_NAME(TmenuItem);

/** An item of an lmenu page. */
typedef struct VYX_NAME(LmenuItem) {
    char hotkey;      /**< select character and result; 0 ends a page */
    int col;          /**< label column relative to the window's left edge */
    const char* text; /**< the label */
    const char* info; /**< the info line shown while the item is highlighted */
} VYX_NAME(LmenuItem);

/** A bar of items in pages, run by tmenu or lmenu. */
typedef struct VYX_NAME(BarMenu) {
    VYX_NAME(Window)* win;       /**< the menu's window while it is open, else null */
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
} VYX_NAME(BarMenu);

/** An item of a popup menu. */
typedef struct VYX_NAME(PopupItem) {
    char hotkey;      /**< 0 ends the list */
    const char* text; /**< null or empty in the end item */
} VYX_NAME(PopupItem);

/** A popup menu: a framed column of items. */
typedef struct VYX_NAME(PopupMenu) {
    VYX_NAME(Window)* win;            /**< the menu's window while it is open, else null */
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
    const VYX_NAME(PopupItem)* items; /**< ended by an item whose hotkey is 0 */
} VYX_NAME(PopupMenu);

/** A pick list: a scrolling list of strings. */
typedef struct VYX_NAME(PickList) {
    VYX_NAME(Window)* win;              /**< the menu's window while it is open, else null */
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
} VYX_NAME(PickList);

/** Opens and draws the bar menu `m` (its page and highlighted item as the record holds them) and
 * stores its window in m->win. The window, or null. */
VYX_NAME(Window)* VYX_NAME(tmenu_open)(VYX_NAME(BarMenu)* m) VYX_LINK(tmenu_open);
/** Runs the bar menu opened by tmenu_open: hotkeys (any case), the cursor keys across items and
 * pages, and the mouse. The chosen item's hotkey as stored. */
int VYX_NAME(tmenu)(VYX_NAME(BarMenu)* m) VYX_LINK(tmenu);
/** Redraws the current page of `m` with its highlight. */
void VYX_NAME(tmenu_draw)(VYX_NAME(BarMenu)* m) VYX_LINK(tmenu_draw);
/** Moves the highlight of `m` from item `old_item` to item m->item. */
void VYX_NAME(tmenu_mark)(VYX_NAME(BarMenu)* m, int old_item) VYX_LINK(tmenu_mark);

/** Opens and draws the bar menu `m` as tmenu_open does, with the info line of the highlighted item.
 * The window, or null. */
VYX_NAME(Window)* VYX_NAME(lmenu_open)(VYX_NAME(BarMenu)* m) VYX_LINK(lmenu_open);
/** Runs the bar menu opened by lmenu_open as tmenu does. The chosen item's hotkey, or 27 for Esc or
 * the right button. */
int VYX_NAME(lmenu)(VYX_NAME(BarMenu)* m) VYX_LINK(lmenu);
/** tmenu_draw with the info line. */
void VYX_NAME(lmenu_draw)(VYX_NAME(BarMenu)* m) VYX_LINK(lmenu_draw);
/** tmenu_mark with the info line. */
void VYX_NAME(lmenu_mark)(VYX_NAME(BarMenu)* m, int old_item) VYX_LINK(lmenu_mark);

/** Opens and draws the popup menu `m`, the bar on item m->item, and stores its window in m->win.
 * The window, or null. */
VYX_NAME(Window)* VYX_NAME(popup_open)(VYX_NAME(PopupMenu)* m) VYX_LINK(popup_open);
/** Runs the popup menu opened by popup_open. The chosen item's hotkey; 27 for Esc or the right
 * button; KEY_LEFT or KEY_RIGHT for those arrow keys. */
int VYX_NAME(popup)(VYX_NAME(PopupMenu)* m) VYX_LINK(popup);
/** Moves the bar of `m` to item `n` and sets m->item; returns `n`. */
int VYX_NAME(popup_mark)(VYX_NAME(PopupMenu)* m, int n) VYX_LINK(popup_mark);

/** Opens and draws the pick list `m` and stores its window in m->win. The window, or null. */
VYX_NAME(Window)* VYX_NAME(picklist_open)(VYX_NAME(PickList)* m) VYX_LINK(picklist_open);
/** Runs the pick list opened by picklist_open. The index of the chosen pick, or -1 for Esc or the
 * right button. */
int VYX_NAME(picklist)(VYX_NAME(PickList)* m) VYX_LINK(picklist);
/** Moves the bar one pick down, or one window page when `by_page` is nonzero and a page step is
 * possible. */
void VYX_NAME(picklist_down)(VYX_NAME(PickList)* m, int by_page) VYX_LINK(picklist_down);
/** Moves the bar one pick up, or one window page when `by_page` is nonzero and a page step is
 * possible. */
void VYX_NAME(picklist_up)(VYX_NAME(PickList)* m, int by_page) VYX_LINK(picklist_up);
/** Acts on a left click at screen cell (`row`, `col`): the index of the pick it chose, or -1. */
int VYX_NAME(picklist_click)(int row, int col, VYX_NAME(PickList)* m) VYX_LINK(picklist_click);

VYX_END

#endif
