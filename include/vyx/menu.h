/* The four menu kinds: tmenu and lmenu (a bar of items in pages), popup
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

Window* tmenu_open(BarMenu* m) VYX_LINK(tmenu_open);
int tmenu(BarMenu* m) VYX_LINK(tmenu);
void tmenu_draw(BarMenu* m) VYX_LINK(tmenu_draw);
void tmenu_mark(BarMenu* m, int old_item) VYX_LINK(tmenu_mark);

Window* lmenu_open(BarMenu* m) VYX_LINK(lmenu_open);
int lmenu(BarMenu* m) VYX_LINK(lmenu);
void lmenu_draw(BarMenu* m) VYX_LINK(lmenu_draw);
void lmenu_mark(BarMenu* m, int old_item) VYX_LINK(lmenu_mark);

Window* popup_open(PopupMenu* m) VYX_LINK(popup_open);
int popup(PopupMenu* m) VYX_LINK(popup);
int popup_mark(PopupMenu* m, int n) VYX_LINK(popup_mark);

Window* picklist_open(PickList* m) VYX_LINK(picklist_open);
int picklist(PickList* m) VYX_LINK(picklist);
void picklist_down(PickList* m, int by_page) VYX_LINK(picklist_down);
void picklist_up(PickList* m, int by_page) VYX_LINK(picklist_up);
int picklist_click(int row, int col, PickList* m) VYX_LINK(picklist_click);

VYX_END

#endif
