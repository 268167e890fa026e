/* A program that goes wrong in a page: it draws, waits for a key and then
 * stops on a fault of its own (a trap), which the page must report with its
 * message instead of freezing with the last picture. */
#include <vyx/vyx.h>

int main(void) {
    cls();
    qputs(12, CENTER, 15, 4, " about to fail: press a key ");
    getkey();
    __builtin_trap();
}
