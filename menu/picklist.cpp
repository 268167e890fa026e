// Pick lists: a list of strings scrolling under a framed window, one pick per
// row, with a bar over the current pick. The result is the pick's index, or
// -1 for Esc and the right button.
#include "input/keys.h"
#include "input/mouse.h"
#include "menu/menu_common.h"
#include "video/box.h"
#include "video/qwrite.h"

namespace vyx {

using namespace menu_detail;

namespace {

constexpr int NOT_CHOSEN = -1;
constexpr int PICK_COL = 2;  // pick text starts at window column 2

int count_picks(const PickList* m) {
    int n = 0;
    if (m->picks)
        while (m->picks[n]) ++n;
    return n;
}

// Picks visible at once, and the bar's length: the inside of the frame.
int visible_rows(const PickList* m) { return m->win->bottom - m->win->top - 1; }
int bar_width(const PickList* m) { return m->win->right - m->win->left - 1; }

// Every highlight and recolouring covers a whole inside row; `row` counts
// from 0.
void paint_row(const PickList* m, int row, bool highlighted) {
    wbar(m->win, row + 1, 1, highlighted ? m->bar_fg : m->fg, highlighted ? m->bar_bg : m->bg,
         bar_width(m));
}

// Writes the picks from `first` on, one per inside row, until the list or
// the rows run out.
void write_picks(const PickList* m, int first) {
    const int rows = visible_rows(m), count = count_picks(m);
    for (int r = 0; r < rows && first + r < count; ++r)
        wputs(m->win, r + 1, PICK_COL, m->picks[first + r]);
}

// A page step: `first` becomes the first visible pick and the current one.
void show_page_from(PickList* m, int first) {
    PointerOff off;
    m->pick = first;
    wclear(m->win, 1);
    write_picks(m, first);
    m->bar_row = 0;
    paint_row(m, 0, true);
}

}  // namespace

Window* picklist_open(PickList* m) {
    m->bar_row = 0;
    PointerOff off;
    if (!open_window(m)) return nullptr;
    // The list shows from the current pick; one the list does not hold
    // starts it at the first.
    if (m->pick < 0 || m->pick >= count_picks(m)) m->pick = 0;
    write_picks(m, m->pick);
    paint_row(m, 0, true);
    put_arrows(m);
    return m->win;
}

void picklist_down(PickList* m, int by_page) {
    if (!m->win) return;
    const int rows = visible_rows(m);
    const int last = count_picks(m) - 1;
    const int first_below = m->pick - m->bar_row + rows;
    // A page step needs at least one pick below the window.
    if (by_page && first_below <= last) {
        show_page_from(m, first_below);
        return;
    }
    if (m->pick >= last) return;  // the bar is on the last pick
    ++m->pick;
    PointerOff off;
    paint_row(m, m->bar_row, false);
    if (m->bar_row < rows - 1) {
        ++m->bar_row;
    } else {
        wscroll(m->win, 1, -1);
        wputs(m->win, m->bar_row + 1, PICK_COL, m->picks[m->pick]);
    }
    paint_row(m, m->bar_row, true);
}

void picklist_up(PickList* m, int by_page) {
    if (!m->win) return;
    const int rows = visible_rows(m);
    const int first_visible = m->pick - m->bar_row;
    // A page step needs a whole window of picks above the first visible one.
    if (by_page && first_visible >= rows) {
        show_page_from(m, first_visible - rows);
        return;
    }
    if (m->pick < 1) return;
    --m->pick;
    PointerOff off;
    paint_row(m, m->bar_row, false);
    if (m->bar_row > 0) {
        --m->bar_row;
    } else {
        wscroll(m->win, 1, 1);
        wputs(m->win, 1, PICK_COL, m->picks[m->pick]);
    }
    paint_row(m, m->bar_row, true);
}

int picklist_click(int row, int col, PickList* m) {
    if (!m->win) return NOT_CHOSEN;
    const Window* w = m->win;
    const int last = count_picks(m) - 1;
    if (w->top < row && row < w->bottom && w->left < col && col < w->right) {
        // With no picks even the bar's row holds none.
        if (last < 0) return NOT_CHOSEN;
        const int r = row - w->top - 1;
        const int d = r - m->bar_row;
        if (d == 0) return m->pick;
        if (m->pick + d > last) return NOT_CHOSEN;  // the row holds no pick
        PointerOff off;
        paint_row(m, m->bar_row, false);
        m->bar_row = r;
        paint_row(m, r, true);
        m->pick += d;
        return m->pick;
    }
    // The arrows on the first inside row step like Up and Down; they do not choose.
    if (row == w->top + 1) {
        if (col == w->left)
            picklist_up(m, 0);
        else if (col == w->right)
            picklist_down(m, 0);
    }
    return NOT_CHOSEN;
}

// A record that is not open chooses nothing.
int picklist(PickList* m) {
    if (!m->win) return NOT_CHOSEN;
    raise_for_input(m->win);
    for (;;) {
        switch (getkey()) {
            case KEY_ENTER:
            case MOUSE_BOTH:
                if (count_picks(m) > 0) return m->pick;
                break;
            case KEY_ESC:
            case MOUSE_RIGHT:
                return NOT_CHOSEN;
            case KEY_UP:
                picklist_up(m, 0);
                break;
            case KEY_PGUP:
                picklist_up(m, 1);
                break;
            case KEY_DOWN:
                picklist_down(m, 0);
                break;
            case KEY_PGDN:
                picklist_down(m, 1);
                break;
            case MOUSE_LEFT: {
                int row = 0, col = 0;
                if (!click_position(row, col)) break;
                const int chosen = picklist_click(row, col, m);
                if (chosen >= 0) return chosen;
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace vyx
