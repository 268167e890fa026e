/* The screen modes a page draws as the card does: 40 columns (each dot
 * twice as wide), then 50 rows of the VGA's 8x8 font, each with blinking
 * characters and the hardware cursor shown; a key moves on. */
#include <vyx/vyx.h>

int main(void) {
    set_mode(1);
    qputs(1, 1, 14, 1, "forty columns, row 1");
    qputs(12, CENTER, 15 + 128, 4, " blinking ");
    qputs(25, 1, 10, 0, "row 25, column 1");
    set_cursor(20, 10);
    set_cursor_shape(6, 7);
    getkey();

    set_mode(3);
    set_font_rows(0, 8);
    qputs(1, 1, 14, 1, "fifty rows, row 1");
    qputs(25, CENTER, 15 + 128, 2, " blinking ");
    qputs(50, 1, 11, 0, "row 50, column 1");
    set_cursor(40, 70);
    set_cursor_shape(6, 7);
    getkey();

    set_mode(3);
    return 0;
}
