// Popup menus: one centred label per row inside a frame and a highlight bar
// across the whole inside width. Esc and the right button leave with 27;
// Left and Right leave with their own key codes for the caller to act on.
#include "input/keys.h"
#include "input/mouse.h"
#include "menu/menu_common.h"
#include "video/box.h"
#include "video/qwrite.h"

namespace vyx {

using namespace menu_detail;

namespace {

int inside_width(const Window* w) { return w->right - w->left - 1; }

// Moves the bar to item n with the pointer off the screen.
void mark_hidden(PopupMenu* m, int n) {
    PointerOff off;
    popup_mark(m, n);
}

// The hotkey of item n, moving the bar there first when it is elsewhere.
int choose(PopupMenu* m, int n) {
    if (n != m->item) mark_hidden(m, n);
    return hotkey_code(m->items[n].hotkey);
}

}  // namespace

Window* popup_open(PopupMenu* m) {
    PointerOff off;
    if (!open_window(m)) return nullptr;
    // Labels are written up to the end item (null or empty text); the bar
    // starts on the record's item, or the first when that names none.
    for (int i = 0; m->items && m->items[i].text && m->items[i].text[0]; ++i)
        wputs(m->win, i + 1, CENTER, m->items[i].text);
    if (m->item < 0 || m->item >= count_items(m->items)) m->item = 0;
    wbar(m->win, m->item + 1, 1, m->bar_fg, m->bar_bg, inside_width(m->win));
    return m->win;
}

int popup_mark(PopupMenu* m, int n) {
    if (!m->win) return n;
    const int width = inside_width(m->win);
    wbar(m->win, m->item + 1, 1, m->fg, m->bg, width);
    wbar(m->win, n + 1, 1, m->bar_fg, m->bar_bg, width);
    m->item = n;
    return n;
}

// A record that is not open gives 0: nothing could be chosen.
int popup(PopupMenu* m) {
    if (!m->win) return 0;
    const int last = count_items(m->items) - 1;
    raise_for_input(m->win);
    if (m->item < 0 || m->item > last) m->item = 0;

    for (;;) {
        const int key = getkey();
        switch (key) {
            case KEY_TAB:
            case KEY_DOWN:
            case KEY_PGDN:
                if (last >= 0) mark_hidden(m, m->item < last ? m->item + 1 : 0);
                break;
            case KEY_SHIFT_TAB:
            case KEY_UP:
            case KEY_PGUP:
                if (last >= 0) mark_hidden(m, m->item > 0 ? m->item - 1 : last);
                break;
            case KEY_ENTER:
            case MOUSE_BOTH:
                if (last >= 0) return hotkey_code(m->items[m->item].hotkey);
                break;
            case KEY_ESC:
            case MOUSE_RIGHT:
                return ESCAPED;
            case KEY_LEFT:
            case KEY_RIGHT:
                return key;
            case MOUSE_LEFT: {
                // Anywhere on an item's row inside the frame chooses it.
                int row = 0, col = 0;
                if (!click_position(row, col)) break;
                const Window* w = m->win;
                if (row <= w->top || row >= w->bottom || col <= w->left || col >= w->right) break;
                const int n = row - w->top - 1;
                if (n <= last) return choose(m, n);
                break;
            }
            default:
                for (int i = 0; i <= last; ++i)
                    if (hotkey_matches(m->items[i].hotkey, key)) return choose(m, i);
                break;
        }
    }
}

}  // namespace vyx
