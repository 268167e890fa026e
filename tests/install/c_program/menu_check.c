/* A C program on the installed VYX: opens two windows, runs a popup menu from
 * the keys on its standard input (Down, Down, Enter) and checks the screen,
 * then closes everything and checks that the screen is given back; last, it
 * catches what the command interpreter's `type` writes in a window. Prints
 * one line per difference and exits 1 when there is any. Run in a scratch
 * folder: it writes a file there. */
#include <stdio.h>
#include <string.h>
#include <vyx/vyx.h>

static int failures = 0;

/* The characters of `width` cells of `row` from `col`, and their attributes. */
static void read_row(int row, int col, int width, char* text, unsigned char* attrs) {
    cell cells[80];
    int i;
    vm_save(1, width, cell_address(row, col, get_page()), cells);
    for (i = 0; i < width; ++i) {
        text[i] = (char)(cells[i] & 0xFF);
        attrs[i] = (unsigned char)(cells[i] >> 8);
    }
    text[width] = '\0';
}

static void expect_row(const char* when, int row, int col, const char* want, int attr) {
    char text[81];
    unsigned char attrs[80];
    int width = (int)strlen(want), i;
    read_row(row, col, width, text, attrs);
    if (strcmp(text, want) != 0) {
        printf("%s: row %d col %d shows \"%s\", not \"%s\"\n", when, row, col, text, want);
        ++failures;
    }
    for (i = 0; i < width; ++i) {
        if (attrs[i] != attr) {
            printf("%s: row %d col %d has attribute %02X, not %02X\n", when, row, col + i, attrs[i],
                   attr);
            ++failures;
            break;
        }
    }
}

/* vyx_crt_system's `type` of a file this program writes, caught by con_hook
 * in a window; the status of a `type` that fails. (Its standard output is the
 * caller's file, so printf and vyx_crt_puts go there, uncaught.) */
static void check_capture(void) {
    FILE* file = fopen("vyx_note.txt", "w");
    Window* w;
    int status, missing;
    if (file == NULL || fputs("first line\nsecond line\n", file) < 0 || fclose(file) != 0) {
        printf("vyx_note.txt could not be written\n");
        ++failures;
        return;
    }
    w = wframe(4, 10, 9, 40, 7, 1); /* the cursor goes to row 5, column 11 */
    con_hook();
    status = vyx_crt_system("type vyx_note.txt");
    con_unhook();
    if (status != 0) {
        printf("type of a file gave status %d, not 0\n", status);
        ++failures;
    }
    expect_row("caught", 5, 11, "first line", 0x17);
    expect_row("caught", 6, 11, "second line", 0x17);
    w = wclose(w);
    missing = vyx_crt_system("type vyx_no_such_file.txt");
    if (missing == 0) {
        printf("type of a missing file gave status 0\n");
        ++failures;
    }
    remove("vyx_note.txt");
}

int main(void) {
    static const PopupItem colours[] = {
        {'R', "Red"}, {'G', "Green"}, {'B', "Blue"}, {0, NULL},
    };
    /* yellow on blue, frame style 1 in white on blue, no title, bar black on grey */
    PopupMenu menu = {NULL, 6, 30, 10, 40, 14, 1, 1, 15, 1, "", 0, 2, 15, 1, 0, 7, 0, colours};
    Window* back;
    int choice;

    cls();
    back = wframe(2, 5, 15, 60, 15, 2);
    if (back == NULL || popup_open(&menu) == NULL) {
        printf("a window did not open\n");
        return 1;
    }
    wtitle(back, 0, 1, " from C ");
    vyx_wprintf(back, 1, 2, "KEY_ESC=%d MOUSE_LEFT=%d", KEY_ESC, MOUSE_LEFT);

    choice = popup(&menu);
    if (choice != 'B') {
        printf("popup gave %d, not 'B'\n", choice);
        ++failures;
    }
    expect_row("open", 3, 7, "KEY_ESC=27 MOUSE_LEFT=-512", 0x2F);
    expect_row("open", 7, 31, "   Red   ", 0x1E);
    expect_row("open", 9, 31, "  Blue   ", 0x70);
    if (top_window != menu.win || menu.win->below != back || back->depth != 2) {
        printf("the window stack is not popup over background\n");
        ++failures;
    }

    menu.win = wclose(menu.win);
    back = wclose(back);
    expect_row("closed", 3, 7, "                          ", 0x07);
    expect_row("closed", 9, 31, "         ", 0x07);
    if (top_window != NULL) {
        printf("a window is still open\n");
        ++failures;
    }
    check_capture();
    /* The library it runs with is the one its headers describe. */
    if (strcmp(vyx_version(), VYX_VERSION) != 0) {
        printf("vyx_version() gives %s, the headers %s\n", vyx_version(), VYX_VERSION);
        ++failures;
    }
    if (failures == 0)
        printf("C program on vyx %s: windows, popup and caught type output as expected\n", VYX_VERSION);
    return failures == 0 ? 0 : 1;
}
