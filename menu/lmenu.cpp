// lmenu: the bar menu with an info line under the labels that explains the
// highlighted item. Esc and the right button leave it with 27.
#include "input/keys.h"
#include "input/mouse.h"
#include "menu/menu_common.h"
#include "video/box.h"
#include "video/qwrite.h"

namespace vyx {

using namespace menu_detail;

namespace {

// The info line is window row 2, starting at window column 2.
constexpr int INFO_ROW = 2;
constexpr int INFO_COL = 2;

void put_info(const BarMenu* m) {
    const LmenuItem* it = current_item<LmenuItem>(m);
    if (it && it->info) wputs(m->win, INFO_ROW, INFO_COL, it->info);
}

}  // namespace

Window* lmenu_open(BarMenu* m) { return bar_open<LmenuItem>(m, lmenu_draw); }

// Clearing the window also removes the info text of the page shown before.
void lmenu_draw(BarMenu* m) {
    if (!m->win) return;
    PointerOff off;
    draw_labels<LmenuItem>(m);
    put_info(m);
}

// The whole info row between the frame edges is blanked first, so a short
// info text leaves nothing of a longer one.
void lmenu_mark(BarMenu* m, int old_item) {
    if (!m->win) return;
    PointerOff off;
    move_highlight<LmenuItem>(m, old_item);
    const Window* w = m->win;
    qhline(w->top + INFO_ROW, w->left + 1, m->fg, m->bg, ' ', w->right - w->left - 1);
    put_info(m);
}

int lmenu(BarMenu* m) {
    static constexpr BarKind kind{lmenu_draw, lmenu_mark, true};
    return bar_run<LmenuItem>(m, kind);
}

}  // namespace vyx
