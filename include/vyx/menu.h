/** @file
 * The four menu kinds: tmenu and lmenu (a bar of items in pages), popup
 * menus and pick lists. Each menu record belongs to the application and
 * begins with the same seventeen fields. */
#ifndef VYX_MENU_H
#define VYX_MENU_H

#include "window.h"

VYX_BEGIN

#ifdef __cplusplus
/** A menu record field's value when an initialiser leaves it out: C++ gives
 * it here, so that a designated initialiser naming only some fields
 * (`{.top = 3, .items = files}`) is complete; C leaves out fields as zero by
 * its own rule. Either way a field left out is zero or null. */
#define VYX_ZERO = {}
#else
#define VYX_ZERO
#endif

/** An item of a tmenu page. */
typedef struct VYX_NAME(TmenuItem) {
    char hotkey VYX_ZERO;      /**< select character and result; 0 ends a page */
    int col VYX_ZERO;          /**< label column relative to the window's left edge */
    const char* text VYX_ZERO; /**< the label */
} VYX_NAME(TmenuItem);

/** An item of an lmenu page. */
typedef struct VYX_NAME(LmenuItem) {
    char hotkey VYX_ZERO;      /**< select character and result; 0 ends a page */
    int col VYX_ZERO;          /**< label column relative to the window's left edge */
    const char* text VYX_ZERO; /**< the label */
    const char* info VYX_ZERO; /**< the info line shown while the item is highlighted */
} VYX_NAME(LmenuItem);

/** A bar of items in pages, run by tmenu or lmenu. */
typedef struct VYX_NAME(BarMenu) {
    VYX_NAME(Window)* win VYX_ZERO;       /**< the menu's window while it is open, else null */
    int top VYX_ZERO;           /**< window rectangle, frame included */
    int left VYX_ZERO;          /**< window rectangle, frame included */
    int bottom VYX_ZERO;        /**< window rectangle, frame included */
    int right VYX_ZERO;         /**< window rectangle, frame included */
    int fg VYX_ZERO;            /**< text foreground */
    int bg VYX_ZERO;            /**< text background */
    int frame_style VYX_ZERO;   /**< frame style, 0 to FRAME_STYLE_COUNT - 1 */
    int frame_fg VYX_ZERO;      /**< frame foreground */
    int frame_bg VYX_ZERO;      /**< frame background */
    const char* title VYX_ZERO; /**< window title, or null */
    int title_edge VYX_ZERO;    /**< the border the title is on */
    int title_align VYX_ZERO;   /**< where on that border */
    int title_fg VYX_ZERO;      /**< title foreground */
    int title_bg VYX_ZERO;      /**< title background */
    int bar_fg VYX_ZERO;        /**< highlight bar foreground */
    int bar_bg VYX_ZERO;        /**< highlight bar background */
    int item VYX_ZERO;          /**< highlighted item on the current page */
    int page VYX_ZERO;          /**< page shown */
    /** The pages in order, ended by a null pointer: arrays of TmenuItem for
     * tmenu, of LmenuItem for lmenu. */
    const void* const* pages VYX_ZERO;
} VYX_NAME(BarMenu);

/** An item of a popup menu. */
typedef struct VYX_NAME(PopupItem) {
    char hotkey VYX_ZERO;      /**< 0 ends the list */
    const char* text VYX_ZERO; /**< null or empty in the end item */
} VYX_NAME(PopupItem);

/** A popup menu: a framed column of items. */
typedef struct VYX_NAME(PopupMenu) {
    VYX_NAME(Window)* win VYX_ZERO;            /**< the menu's window while it is open, else null */
    int top VYX_ZERO;                /**< window rectangle, frame included */
    int left VYX_ZERO;               /**< window rectangle, frame included */
    int bottom VYX_ZERO;             /**< window rectangle, frame included */
    int right VYX_ZERO;              /**< window rectangle, frame included */
    int fg VYX_ZERO;                 /**< text foreground */
    int bg VYX_ZERO;                 /**< text background */
    int frame_style VYX_ZERO;        /**< frame style, 0 to FRAME_STYLE_COUNT - 1 */
    int frame_fg VYX_ZERO;           /**< frame foreground */
    int frame_bg VYX_ZERO;           /**< frame background */
    const char* title VYX_ZERO;      /**< window title, or null */
    int title_edge VYX_ZERO;         /**< the border the title is on */
    int title_align VYX_ZERO;        /**< where on that border */
    int title_fg VYX_ZERO;           /**< title foreground */
    int title_bg VYX_ZERO;           /**< title background */
    int bar_fg VYX_ZERO;             /**< highlight bar foreground */
    int bar_bg VYX_ZERO;             /**< highlight bar background */
    int item VYX_ZERO;               /**< highlighted item */
    const VYX_NAME(PopupItem)* items VYX_ZERO; /**< ended by an item whose hotkey is 0 */
} VYX_NAME(PopupMenu);

/** A pick list: a scrolling list of strings. */
typedef struct VYX_NAME(PickList) {
    VYX_NAME(Window)* win VYX_ZERO;              /**< the menu's window while it is open, else null */
    int top VYX_ZERO;                  /**< window rectangle, frame included */
    int left VYX_ZERO;                 /**< window rectangle, frame included */
    int bottom VYX_ZERO;               /**< window rectangle, frame included */
    int right VYX_ZERO;                /**< window rectangle, frame included */
    int fg VYX_ZERO;                   /**< text foreground */
    int bg VYX_ZERO;                   /**< text background */
    int frame_style VYX_ZERO;          /**< frame style, 0 to FRAME_STYLE_COUNT - 1 */
    int frame_fg VYX_ZERO;             /**< frame foreground */
    int frame_bg VYX_ZERO;             /**< frame background */
    const char* title VYX_ZERO;        /**< window title, or null */
    int title_edge VYX_ZERO;           /**< the border the title is on */
    int title_align VYX_ZERO;          /**< where on that border */
    int title_fg VYX_ZERO;             /**< title foreground */
    int title_bg VYX_ZERO;             /**< title background */
    int bar_fg VYX_ZERO;               /**< highlight bar foreground */
    int bar_bg VYX_ZERO;               /**< highlight bar background */
    const char* const* picks VYX_ZERO; /**< ended by a null pointer */
    int bar_row VYX_ZERO;              /**< row of the bar inside the window, from 0 */
    int pick VYX_ZERO;                 /**< index of the highlighted pick */
} VYX_NAME(PickList);

/* ================================================================ initialisers */
/* Each menu record in one line, in C and in C++ alike: the rectangle (frame
 * included), the text colours, the highlight bar's colours and the items; the
 * frame in the text colours and style 0, no title, the first item (page,
 * pick) highlighted. Set any other field after, or name the fields in a
 * designated initialiser instead:
 *
 *     PopupMenu m = VYX_POPUP_MENU(3, 10, 7, 20, 0, 7, 15, 1, files);
 *     m.title = " Files ";
 *
 *     PopupMenu m = {.top = 3, .left = 10, .bottom = 7, .right = 20, .fg = 0, .bg = 7,
 *                    .frame_bg = 7, .title = " Files ", .bar_fg = 15, .bar_bg = 1, .items = files};
 *
 * (a field a designated initialiser leaves out is zero in both languages). */

/** A BarMenu on the rectangle, in `fg` on `bg` with its bar in `bar_fg` on `bar_bg`, showing
 * `pages` (ended by a null pointer) from page 0, item 0; frame style 0 in the text colours, no
 * title (title colours the text's). For tmenu (a bar three rows high) or lmenu (four). */
#define VYX_BAR_MENU(top, left, bottom, right, fg, bg, bar_fg, bar_bg, pages)                 \
    {NULL, (top), (left), (bottom), (right), (fg), (bg), 0, (fg), (bg), NULL, 0, 2, (fg), (bg), \
     (bar_fg), (bar_bg), 0, 0, (pages)}
/** A PopupMenu on the rectangle, in `fg` on `bg` with its bar in `bar_fg` on `bar_bg`, on
 * `items` (ended by an item whose hotkey is 0) from item 0; frame style 0 in the text colours, no
 * title. */
#define VYX_POPUP_MENU(top, left, bottom, right, fg, bg, bar_fg, bar_bg, items)               \
    {NULL, (top), (left), (bottom), (right), (fg), (bg), 0, (fg), (bg), NULL, 0, 2, (fg), (bg), \
     (bar_fg), (bar_bg), 0, (items)}
/** A PickList on the rectangle, in `fg` on `bg` with its bar in `bar_fg` on `bar_bg`, on `picks`
 * (ended by a null pointer), the bar on the first pick; frame style 0 in the text colours, no
 * title. */
#define VYX_PICK_LIST(top, left, bottom, right, fg, bg, bar_fg, bar_bg, picks)                \
    {NULL, (top), (left), (bottom), (right), (fg), (bg), 0, (fg), (bg), NULL, 0, 2, (fg), (bg), \
     (bar_fg), (bar_bg), (picks), 0, 0}
/** The item that ends a tmenu page. */
#define VYX_TMENU_END {0, 0, NULL}
/** The item that ends an lmenu page. */
#define VYX_LMENU_END {0, 0, NULL, NULL}
/** The item that ends a popup menu's items. */
#define VYX_POPUP_END {0, NULL}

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
