/* The names a C program calls are VYX's: wprintf(w, ...) writes into the
 * window (the C library's wide wprintf would print nothing there), and the
 * older vyx_wprintf is the same function. Prints "ok" or the differences,
 * and exits 1 on any. */
#include <stdio.h>
#include <string.h>
#include <vyx/vyx.h>

static int shows(int row, int col, const char* want) {
    cell cells[40];
    char text[41];
    int i, width = (int)strlen(want);
    vm_save(1, width, cell_address(row, col, get_page()), cells);
    for (i = 0; i < width; ++i) text[i] = (char)(cells[i] & 0xFF);
    text[width] = '\0';
    if (strcmp(text, want) == 0) return 1;
    printf("row %d col %d shows \"%s\", not \"%s\"\n", row, col, text, want);
    return 0;
}

int main(void) {
    int ok = 1;
    Window* w = wframe(5, 10, 9, 40, 7, 1);
    ok &= wprintf(w, 1, 1, "wprintf %d", 42) == 1;
    ok &= vyx_wprintf(w, 2, 1, "vyx_wprintf %s", "too") == 1;
    ok &= shows(6, 11, "wprintf 42");
    ok &= shows(7, 11, "vyx_wprintf too");
    w = wclose(w);
    puts(ok ? "ok" : "failed");
    return ok ? 0 : 1;
}
