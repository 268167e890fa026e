// tmenu: a bar of labels in pages on one row inside a frame, with a highlight
// bar. It leaves only with a choice; Esc, Home and the right button go back
// to the first page.
#include "input/keys.h"
#include "input/mouse.h"
#include "menu/menu_common.h"
#include "video/box.h"
#include "video/qwrite.h"

namespace vyx {

using namespace menu_detail;

Window* tmenu_open(BarMenu* m) { return bar_open<TmenuItem>(m, tmenu_draw); }

void tmenu_draw(BarMenu* m) {
    if (!m->win) return;
    PointerOff off;
    draw_labels<TmenuItem>(m);
}

void tmenu_mark(BarMenu* m, int old_item) {
    if (!m->win) return;
    PointerOff off;
    move_highlight<TmenuItem>(m, old_item);
}

int tmenu(BarMenu* m) {
    static constexpr BarKind kind{tmenu_draw, tmenu_mark, false};
    return bar_run<TmenuItem>(m, kind);
}

}  // namespace vyx
