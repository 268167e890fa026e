/* A ported C program's standard output on the installed VYX. With standard
 * output the terminal, printf, puts, putchar and fputs land on the emulated
 * screen at the cursor, in order with direct writes, and in the top window
 * while con_hook is in place; this program checks that on its own screen and
 * writes "ok" or the differences to the file named by its argument.
 * Redirected, the same calls write their bytes to the file, which the caller
 * compares. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <vyx/vyx.h>

static FILE* report;
static int failures = 0;

static void expect_row(int row, int col, const char* want) {
    cell cells[80];
    char text[81];
    int width = (int)strlen(want), i;
    vm_save(1, width, cell_address(row, col, get_page()), cells);
    for (i = 0; i < width; ++i) text[i] = (char)(cells[i] & 0xFF);
    text[width] = '\0';
    if (strcmp(text, want) != 0) {
        fprintf(report, "row %d col %d shows \"%s\", not \"%s\"\n", row, col, text, want);
        ++failures;
    }
}

int main(int argc, char** argv) {
    const int on_screen = isatty(1);
    Window* w;
    report = argc > 1 ? fopen(argv[1], "w") : NULL;
    if (report == NULL) return 2;

    cls();
    set_cursor(5, 1);
    printf("AAAA");
    qputs(5, 1, 15, 1, "XX"); /* over the first two: printf's text is already there */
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

    if (on_screen) {
        expect_row(5, 1, "XXAABB");
        expect_row(6, 1, "line");
        expect_row(7, 1, "cfputs");
        expect_row(11, 11, "caught 42");
        expect_row(16, 1, "after");
        if (failures == 0) fprintf(report, "ok\n");
    }
    w = wclose(w);
    fclose(report);
    return failures == 0 ? 0 : 1;
}
