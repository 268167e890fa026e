/* ask.c: a C application's own function, tested from C++ (ask_test.cpp):
 * asks a yes-or-no question in a framed window and answers the key. */
#include <vyx/vyx.h>

int ask_yes_no(const char* question) {
    Window* w = wframe(10, 20, 14, 60, 15, 1);
    int key;
    if (w == 0) return -1;
    wtitle(w, 0, 2, " Question ");
    wputs(w, 1, 2, question);
    key = getkey();
    w = wclose(w);
    return key == 'y' || key == 'Y';
}
