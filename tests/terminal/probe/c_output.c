/* What a ported C program writes through the C library's standard output:
   compiled as C, so printf, puts, putchar and fputs are the C library's own
   (macros and all), not anything the C++ side provides. */
#include <stdio.h>

void probe_c_output(int part) {
    switch (part) {
        case 0:
            printf("printf %d", 42);
            break;
        case 1:
            printf(" more");
            break;
        case 2:
            puts(" puts");
            break;
        case 3:
            putchar('c');
            putchar('\n');
            break;
        case 4:
            fputs("fputs\tand a tab\n", stdout);
            break;
        default:
            break;
    }
}
