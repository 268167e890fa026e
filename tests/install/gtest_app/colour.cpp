// colour.cpp: the application asks for a colour in a popup menu.
#include <vyx/vyx.h>

int choose_colour() {
    static const vyx::PopupItem items[] = {{'R', "Red"}, {'G', "Green"}, {'B', "Blue"}, {0, nullptr}};
    vyx::PopupMenu menu = {nullptr, 5, 30, 9, 45, 14, 1, 1, 15, 1, " Colour ", 0, 2, 15, 1, 0, 7, 0, items};
    if (!vyx::mouse_present) vyx::mouse_init();
    if (!vyx::popup_open(&menu)) return 0;
    const int choice = vyx::popup(&menu);
    menu.win = vyx::wclose(menu.win);
    return choice == vyx::KEY_ESC ? 0 : choice;
}
