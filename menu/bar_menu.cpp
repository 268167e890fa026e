// The bar menus' pages and run loop, shared by tmenu and lmenu (menu_common.h).
#include "input/keys.h"
#include "menu/menu_common.h"

namespace vyx::menu_detail {

namespace {

// Counts the entries before the null pointer that has to end m->pages, so a menu without a page
// list has 0 pages.
int count_pages(const BarMenu* m) {
    int n = 0;
    if (m->pages)
        while (m->pages[n]) ++n;
    return n;
}

// Items of page `page` (TmenuItem or LmenuItem), null when there is none.
template <class Item>
const Item* page_items(const BarMenu* m, int page) {
    // Out-of-range pages give null, which callers hand straight to count_items as an empty page.
    if (page < 0 || page >= count_pages(m)) return nullptr;
    // The cast is unchecked: Item must be the type the page's array was built with, or columns and
    // hotkeys are read from the wrong layout.
    return static_cast<const Item*>(m->pages[page]);
}

// Recolours item `index` of the current page (characters kept); an index
// that names no item does nothing.
template <class Item>
void recolour_item(const BarMenu* m, int index, int fg, int bg) {
    const Item* items = page_items<Item>(m, m->page);
    if (index < 0 || index >= count_items(items)) return;
    wbar(m->win, 1, items[index].col, fg, bg, text_length(items[index].text));
}

}  // namespace

// The item under the highlight, or null when m->item names none, as on an empty page, where item 0
// does not exist.
template <class Item>
const Item* current_item(const BarMenu* m) {
    const Item* items = page_items<Item>(m, m->page);
    if (m->item < 0 || m->item >= count_items(items)) return nullptr;
    return &items[m->item];
}

template <class Item>
void draw_labels(const BarMenu* m) {
    // Clears only inside the frame, so the border stays as it was from page to page.
    wclear(m->win, 1);
    const Item* items = page_items<Item>(m, m->page);
    for (int i = 0, n = count_items(items); i < n; ++i)
        if (items[i].text) wputs(m->win, 1, items[i].col, items[i].text);
    // The bar comes last because wputs writes every label in the window's own attribute and would
    // wipe it out.
    recolour_item<Item>(m, m->item, m->bar_fg, m->bar_bg);
}

// Expects m->item to hold the new position already, on the same page as old_item. The old item is
// restored first, so when both are the same item it ends up highlighted.
template <class Item>
void move_highlight(const BarMenu* m, int old_item) {
    recolour_item<Item>(m, old_item, m->fg, m->bg);
    recolour_item<Item>(m, m->item, m->bar_fg, m->bar_bg);
}

template <class Item>
Window* bar_open(BarMenu* m, void (*draw)(BarMenu*)) {
    PointerOff off;
    if (!open_window(m)) return nullptr;
    put_arrows(m);
    draw(m);
    return m->win;
}

// Runs the menu until an item is chosen or, where the kind allows it, Esc or the right button
// leaves. The page and item stay in m, so the next run starts where this one ended. Returns 0 at
// once without a window or without items.
template <class Item>
int bar_run(BarMenu* m, const BarKind& kind) {
    if (!m->win) return 0;
    raise_for_input(m->win);

    const int pages = count_pages(m);
    int total = 0;
    for (int p = 0; p < pages; ++p) total += count_items(page_items<Item>(m, p));
    // With no items, Enter, clicks and hotkeys could never return, and a kind without
    // escape_leaves would loop forever.
    if (total == 0) return 0;
    // Positions the application set out of range start at the first item.
    if (m->page < 0 || m->page >= pages) m->page = 0, m->item = 0;
    const int last_page = pages - 1;
    // An empty page gives -1, which the arrow keys test before they move.
    int last = count_items(page_items<Item>(m, m->page)) - 1;
    if (m->item < 0 || m->item > last) m->item = 0;

    // Every page change through here starts at item 0 and renews last, which the key and click
    // cases rely on.
    auto show_page = [&](int page) {
        m->page = page;
        m->item = 0;
        kind.draw(m);
        last = count_items(page_items<Item>(m, m->page)) - 1;
    };
    // Wraps round: with three pages, page 0 goes back to page 2.
    auto previous_page = [&] { show_page(m->page > 0 ? m->page - 1 : last_page); };
    auto next_page = [&] { show_page(m->page < last_page ? m->page + 1 : 0); };
    auto move_to = [&](int item, int old_item) {
        // Stored before the call, since mark is told only the old index and finds the new one in
        // m.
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
                    // Item columns count from 1 just inside the frame. With left at 10, an item at
                    // column 3 with four characters takes clicks on screen columns 13 to 16.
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
                // Hotkeys work across all pages, searched from page 0, so the first match wins
                // over a later duplicate.
                for (int p = 0; p < pages; ++p) {
                    const Item* items = page_items<Item>(m, p);
                    for (int i = 0, n = count_items(items); i < n; ++i) {
                        if (!hotkey_matches(items[i].hotkey, key)) continue;
                        // Set directly, because show_page would put the highlight on item 0.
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

// The template bodies are visible only in this file, so each item type needs its own set of these
// lines to link.
template const TmenuItem* current_item<TmenuItem>(const BarMenu*);
template const LmenuItem* current_item<LmenuItem>(const BarMenu*);
template void draw_labels<TmenuItem>(const BarMenu*);
template void draw_labels<LmenuItem>(const BarMenu*);
template void move_highlight<TmenuItem>(const BarMenu*, int);
template void move_highlight<LmenuItem>(const BarMenu*, int);
template Window* bar_open<TmenuItem>(BarMenu*, void (*)(BarMenu*));
template Window* bar_open<LmenuItem>(BarMenu*, void (*)(BarMenu*));
template int bar_run<TmenuItem>(BarMenu*, const BarKind&);
template int bar_run<LmenuItem>(BarMenu*, const BarKind&);

}  // namespace vyx::menu_detail
