/* VYX beside curses and X11 in one C file: the prefixed-only mode. Every VYX
 * name here is vyx_ or VYX_; curses' KEY_UP and WINDOW, X11's Window and
 * None, and the C library's wide wprintf keep their own meanings. Opens a
 * window, writes into it with vyx_wprintf, reads one key (Down, from the
 * keys on standard input) and checks the screen and the key. Prints "ok" or
 * the differences, and exits 1 on any. */
#include <curses.h>
#define VYX_PREFIXED 1
#include <vyx/vyx.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

int main(void) {
    int failures = 0;
    vyx_cell cells[20];
    char text[21];
    int i, key;
    Window x_window = None;        /* X11's */
    WINDOW* curses_window = NULL;  /* curses' */
    int (*wide_printf)(const wchar_t*, ...) = wprintf; /* the C library's */
    vyx_Window* w = vyx_wframe(5, 10, 9, 40, 7, 1);

    if (KEY_UP == VYX_KEY_UP) {
        printf("curses' KEY_UP is VYX's\n");
        ++failures;
    }
    vyx_wprintf(w, 1, 1, "up=%04X center=%d", VYX_KEY_UP, VYX_CENTER);
    vyx_vm_save(1, 20, vyx_cell_address(6, 11, vyx_get_page()), cells);
    for (i = 0; i < 20; ++i) text[i] = (char)(cells[i] & 0xFF);
    text[20] = '\0';
    if (strcmp(text, "up=4800 center=99   ") != 0) {
        printf("the window shows \"%s\"\n", text);
        ++failures;
    }
    key = vyx_getkey();
    if (key != VYX_KEY_DOWN) {
        printf("the key read is %04X, not VYX_KEY_DOWN\n", key & 0xFFFF);
        ++failures;
    }
    w = vyx_wclose(w);
    if (w != NULL || vyx_top_window != NULL || x_window != None || curses_window != NULL ||
        wide_printf == NULL)
        ++failures;
    puts(failures == 0 ? "ok" : "failed");
    return failures == 0 ? 0 : 1;
}
