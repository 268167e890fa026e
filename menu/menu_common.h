// What the four menu kinds share: the pointer discipline, the hotkey fold,
// the frame and title settings taken from a record, and the bar menu's run
// loop that tmenu and lmenu both drive. Internal to menu/.
#pragma once
#include <cstring>

#include "input/keys.h"
#include "input/mouse.h"
#include "menu/menu.h"
#include "video/box.h"
#include "video/qwrite.h"
#include "window/window.h"

namespace vyx::menu_detail {

// ---------------------------------------------------------------- the pointer

// The driver draws its software cursor into video memory, so it must be off
// the screen whenever a menu changes cells (or a window saves them); the
// menus show it again before they wait for input. Without a mouse these do
// nothing.
inline void pointer_hide() {
    if (mouse_present) mouse_hide();
}
inline void pointer_show() {
    if (mouse_present) mouse_show();
}

// Keeps the pointer off the screen for one drawing step and then puts it
// back as it found it. Inside a menu's loop it was shown, so it is shown
// again; a caller that hid it to draw several things finds it still hidden.
class PointerOff {
  public:
    PointerOff() : was_shown_(mouse_present && !mouse_hidden) { pointer_hide(); }
    ~PointerOff() {
        if (was_shown_) mouse_show();
    }
    PointerOff(const PointerOff&) = delete;
    PointerOff& operator=(const PointerOff&) = delete;

  private:
    bool was_shown_;
};

// Raises a menu's window with the pointer off the screen, then shows the
// pointer for the key reading that follows.
inline void raise_for_input(Window* w) {
    {
        PointerOff off;
        wstack(w, WSTACK_RAISE);
    }
    pointer_show();
}

// The pointer's cell for a left click. False without a mouse: a mouse key
// can still arrive from redirected input (bytes 0, FEh), and then there is
// no driver to ask.
inline bool click_position(int& row, int& col) {
    if (!mouse_present) return false;
    int buttons = 0;
    mouse_status(&row, &col, &buttons);
    return true;
}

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

// ---------------------------------------------------------------- records

// Every record begins with the same seventeen fields, so one template serves
// the open steps all kinds begin with: the record's frame and title settings
// (left in force), the window opened, cleared and framed, the rectangle
// actually opened copied back into the record, and the title (none for a
// null one). False, with nothing drawn, when the window could not be opened.
// The caller keeps the pointer off the screen.
template <class Record>
bool open_window(Record* m) {
    set_frame_style(m->frame_style);
    set_title_colors(m->title_fg, m->title_bg);
    set_frame_colors(m->frame_fg, m->frame_bg);
    m->win = wframe(m->top, m->left, m->bottom, m->right, m->fg, m->bg);
    if (!m->win) return false;
    m->top = m->win->top;
    m->left = m->win->left;
    m->bottom = m->win->bottom;
    m->right = m->win->right;
    if (m->title) wtitle(m->win, m->title_edge, m->title_align, m->title);
    return true;
}

// The page arrows on the frame, on the first row inside it: up arrow on the
// left edge, down arrow on the right edge, in the frame colours.
constexpr int UP_ARROW = 0x18;
constexpr int DOWN_ARROW = 0x19;
template <class Record>
void put_arrows(const Record* m) {
    qputc(m->top + 1, m->left, m->frame_fg, m->frame_bg, UP_ARROW);
    qputc(m->top + 1, m->right, m->frame_fg, m->frame_bg, DOWN_ARROW);
}

// ---------------------------------------------------------------- bar menus

inline int count_pages(const BarMenu* m) {
    int n = 0;
    if (m->pages)
        while (m->pages[n]) ++n;
    return n;
}

// Items of page `page` (TmenuItem or LmenuItem), null when there is none.
template <class Item>
const Item* page_items(const BarMenu* m, int page) {
    if (page < 0 || page >= count_pages(m)) return nullptr;
    return static_cast<const Item*>(m->pages[page]);
}

// Items of a page or a popup list: up to the one whose hotkey is 0.
template <class Item>
int count_items(const Item* items) {
    int n = 0;
    if (items)
        while (items[n].hotkey != 0) ++n;
    return n;
}

// The current item of the current page, null when the record points at
// none (an empty page, or positions the application set out of range).
template <class Item>
const Item* current_item(const BarMenu* m) {
    const Item* items = page_items<Item>(m, m->page);
    if (m->item < 0 || m->item >= count_items(items)) return nullptr;
    return &items[m->item];
}

// Recolours item `index` of the current page (characters kept); an index
// that names no item does nothing.
template <class Item>
void recolour_item(const BarMenu* m, int index, int fg, int bg) {
    const Item* items = page_items<Item>(m, m->page);
    if (index < 0 || index >= count_items(items)) return;
    wbar(m->win, 1, items[index].col, fg, bg, text_length(items[index].text));
}

// Clears inside the frame, writes the labels of the current page on window
// row 1 and highlights the current item. The caller hides the pointer.
template <class Item>
void draw_labels(const BarMenu* m) {
    wclear(m->win, 1);
    const Item* items = page_items<Item>(m, m->page);
    for (int i = 0, n = count_items(items); i < n; ++i)
        if (items[i].text) wputs(m->win, 1, items[i].col, items[i].text);
    recolour_item<Item>(m, m->item, m->bar_fg, m->bar_bg);
}

// The two recolourings of a highlight move. The caller hides the pointer.
template <class Item>
void move_highlight(const BarMenu* m, int old_item) {
    recolour_item<Item>(m, old_item, m->fg, m->bg);
    recolour_item<Item>(m, m->item, m->bar_fg, m->bar_bg);
}

// The open steps of both bar menus; `draw` shows the first page.
template <class Item>
Window* bar_open(BarMenu* m, void (*draw)(BarMenu*)) {
    PointerOff off;
    if (!open_window(m)) return nullptr;
    put_arrows(m);
    draw(m);
    return m->win;
}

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
int bar_run(BarMenu* m, const BarKind& kind) {
    if (!m->win) return 0;
    raise_for_input(m->win);

    const int pages = count_pages(m);
    int total = 0;
    for (int p = 0; p < pages; ++p) total += count_items(page_items<Item>(m, p));
    if (total == 0) return 0;
    // Positions the application set out of range start at the first item.
    if (m->page < 0 || m->page >= pages) m->page = 0, m->item = 0;
    const int last_page = pages - 1;
    int last = count_items(page_items<Item>(m, m->page)) - 1;
    if (m->item < 0 || m->item > last) m->item = 0;

    auto show_page = [&](int page) {
        m->page = page;
        m->item = 0;
        kind.draw(m);
        last = count_items(page_items<Item>(m, m->page)) - 1;
    };
    auto previous_page = [&] { show_page(m->page > 0 ? m->page - 1 : last_page); };
    auto next_page = [&] { show_page(m->page < last_page ? m->page + 1 : 0); };
    auto move_to = [&](int item, int old_item) {
        m->item = item;
        kind.mark(m, old_item);
    };
    auto home = [&] {
        if (m->page != 0) show_page(0);
    };

    for (;;) {
        const int old_item = m->item;
        const int old_page = m->page;
        const int key = getkey();
        switch (key) {
            case KEY_TAB:
            case KEY_RIGHT:
                if (last >= 0) move_to(m->item < last ? m->item + 1 : 0, old_item);
                break;
            case KEY_SHIFT_TAB:
            case KEY_LEFT:
                if (last >= 0) move_to(m->item > 0 ? m->item - 1 : last, old_item);
                break;
            case KEY_ENTER:
            case MOUSE_BOTH:
                if (const Item* it = current_item<Item>(m)) return hotkey_code(it->hotkey);
                break;
            case KEY_ESC:
            case MOUSE_RIGHT:
                if (kind.escape_leaves) return ESCAPED;
                home();
                break;
            case KEY_HOME:
                home();
                break;
            case KEY_UP:
            case KEY_PGUP:
                if (last_page > 0) previous_page();
                break;
            case KEY_DOWN:
            case KEY_PGDN:
                if (last_page > 0) next_page();
                break;
            case KEY_END:
                if (m->page != last_page) show_page(last_page);
                break;
            case MOUSE_LEFT: {
                int row = 0, col = 0;
                if (!click_position(row, col) || row != m->win->top + 1) break;
                if (col > m->win->left) {
                    const int c = col - m->win->left;
                    const Item* items = page_items<Item>(m, m->page);
                    for (int i = 0; i <= last; ++i) {
                        if (items[i].col <= c &&
                            c <= items[i].col + text_length(items[i].text) - 1) {
                            move_to(i, old_item);
                            return hotkey_code(items[i].hotkey);
                        }
                    }
                }
                // The arrows page also when there is only one page: it is
                // then redrawn with item 0 highlighted.
                if (col == m->win->left)
                    previous_page();
                else if (col == m->win->right)
                    next_page();
                break;
            }
            default:
                for (int p = 0; p < pages; ++p) {
                    const Item* items = page_items<Item>(m, p);
                    for (int i = 0, n = count_items(items); i < n; ++i) {
                        if (!hotkey_matches(items[i].hotkey, key)) continue;
                        m->page = p;
                        m->item = i;
                        if (p != old_page)
                            kind.draw(m);
                        else if (i != old_item)
                            kind.mark(m, old_item);
                        return hotkey_code(items[i].hotkey);
                    }
                }
                break;
        }
    }
}

}  // namespace vyx::menu_detail
