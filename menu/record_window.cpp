// The open steps every menu record begins with (menu_common.h).
#include "menu/menu_common.h"
#include "video/box.h"
#include "video/qwrite.h"

namespace vyx::menu_detail {

template <class Record>
bool open_window(Record* m) {
    // wframe and wtitle take no frame style or title colours as arguments, so these settings must
    // be in force before either call.
    set_frame_style(m->frame_style);
    set_title_colors(m->title_fg, m->title_bg);
    set_frame_colors(m->frame_fg, m->frame_bg);
    m->win = wframe(m->top, m->left, m->bottom, m->right, m->fg, m->bg);
    // The null stays in the record, and popup and picklist test it before they read keys.
    if (!m->win) return false;
    // put_arrows places its arrows by these fields.
    m->top = m->win->top;
    m->left = m->win->left;
    m->bottom = m->win->bottom;
    m->right = m->win->right;
    if (m->title) wtitle(m->win, m->title_edge, m->title_align, m->title);
    return true;
}

constexpr int UP_ARROW = 0x18;
constexpr int DOWN_ARROW = 0x19;
template <class Record>
void put_arrows(const Record* m) {
    qputc(m->top + 1, m->left, m->frame_fg, m->frame_bg, UP_ARROW);
    qputc(m->top + 1, m->right, m->frame_fg, m->frame_bg, DOWN_ARROW);
}

// The template bodies are visible only here, so a record type without its line below fails to
// link.
template bool open_window(BarMenu*);
template bool open_window(PopupMenu*);
template bool open_window(PickList*);
template void put_arrows(const BarMenu*);
template void put_arrows(const PickList*);

}  // namespace vyx::menu_detail
