/* A C program in a page: printf, puts, putchar and fputs land on the
 * emulated screen at the cursor, in order with direct writes, and in the top
 * window while con_hook is in place, as under DOS. It checks that on its own
 * screen, shows the result, waits for a key, and after the screen is given
 * back writes its verdict to standard output (shown below the picture) and
 * ends with status 0 when everything was where it belongs, 3 otherwise.
 * A page runs no processes: the PC's command interpreter (vyx_crt_system)
 * runs its built-in dir and type over the page's in-memory files and gives -1
 * for any other command; the C library's own system() starts nothing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vyx/vyx.h>

static int failures = 0;
static char report[400] = "";

static void fail(const char* what) {
    size_t used = strlen(report);
    snprintf(report + used, sizeof report - used, " %s;", what);
    ++failures;
}

/* Whether some row of the screen shows `want`. */
static int shown(const char* want) {
    int row;
    for (row = 1; row <= 25; ++row) {
        cell cells[80];
        char text[81];
        int i;
        vm_save(1, 80, cell_address(row, 1, get_page()), cells);
        for (i = 0; i < 80; ++i) text[i] = (char)(cells[i] & 0xFF);
        text[80] = '\0';
        if (strstr(text, want) != NULL) return 1;
    }
    return 0;
}

static void expect_row(int row, int col, const char* want) {
    cell cells[80];
    char text[81];
    int width = (int)strlen(want), i;
    vm_save(1, width, cell_address(row, col, get_page()), cells);
    for (i = 0; i < width; ++i) text[i] = (char)(cells[i] & 0xFF);
    text[width] = '\0';
    if (strcmp(text, want) != 0) {
        size_t used = strlen(report);
        snprintf(report + used, sizeof report - used, " row %d shows \"%s\", not \"%s\";", row, text, want);
        ++failures;
    }
}

int main(void) {
    Window* w;
    cls();
    set_cursor(5, 1);
    printf("AAAA");
    qputs(5, 1, 15, 1, "XX");
    printf("BB\n");
    puts("line");
    putchar('c');
    fputs("fputs\n", stdout);

    w = wframe(10, 10, 14, 40, 7, 1);
    set_cursor(11, 11);
    con_hook();
    printf("caught %d", 42);
    con_unhook();
    set_cursor(16, 1);
    printf("after\n");

    expect_row(5, 1, "XXAABB");
    expect_row(6, 1, "line");
    expect_row(7, 1, "cfputs");
    expect_row(11, 11, "caught 42");
    expect_row(16, 1, "after");

    if (vyx_crt_system(NULL) == 0) fail("the PC says it has no command interpreter");
    if (vyx_crt_system("echo from a shell") != -1) fail("a command that is not built in did not give -1");
    if (system("dir") != -1) fail("the C library's system started something");
    cls();
    set_cursor(1, 1);
    if (vyx_crt_system("dir") != 0) fail("dir did not end with 0");
    if (!shown("Volume in drive C is VYX") || !shown("Directory of C:\\")) fail("dir's listing is not on the screen");
    cls();
    qputs(20, 1, 14, 1, failures == 0 ? "C program: all in place; press a key" : "C program: FAILED; press a key");
    getkey();
    w = wclose(w);
    cls();
    if (failures == 0) {
        printf("c program: ok\n");
        return 0;
    }
    printf("c program:%s\n", report);
    return 3;
}
