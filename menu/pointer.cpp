// The menus' pointer discipline (menu_common.h).
#include "input/mouse.h"
#include "menu/menu_common.h"

namespace vyx::menu_detail {

void pointer_hide() {
    if (mouse_present) mouse_hide();
}
void pointer_show() {
    if (mouse_present) mouse_show();
}

// The initializer reads the pointer's state before the body hides it; sampled afterwards, it would
// find the pointer hidden and the destructor would never show it.
PointerOff::PointerOff() : was_shown_(mouse_present && !mouse_hidden) { pointer_hide(); }
PointerOff::~PointerOff() {
    if (was_shown_) mouse_show();
}

void raise_for_input(Window* w) {
    {
        // The inner block ends the guard before pointer_show.
        PointerOff off;
        wstack(w, WSTACK_RAISE);
    }
    pointer_show();
}

bool click_position(int& row, int& col) {
    if (!mouse_present) return false;
    int buttons = 0;
    mouse_status(&row, &col, &buttons);
    return true;
}

}  // namespace vyx::menu_detail
