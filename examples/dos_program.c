/* A DOS program, ported: it asks the BIOS for the video mode with int86,
 * peeks at the BIOS data area, writes straight into video memory through a
 * far pointer, runs "dir" inside a window with the console hooked, and
 * animates while it polls the keyboard with kbhit. Under DOS it included
 * <dos.h>, <conio.h> and the library's header; here those are <vyx/dos.h>
 * and <vyx/vyx.h>, and not one call has changed.
 *
 *   ./dos_program       D: the directory in a window, A: the animation,
 *                       Q: quit (Esc too); any key ends the directory's
 *                       window and the animation
 *
 * At the end it says on standard output what it read from the BIOS. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <vyx/dos.h>
#include <vyx/vyx.h>

#define BIOS_DATA 0x40

static int bios_mode, bios_cols, bios_page;
static unsigned equipment;
static int dir_status = -1;
static long frames;

/* The video segment of the mode the BIOS reported: monochrome text at B000h. */
static unsigned video_segment(void) { return bios_mode == 7 ? 0xB000 : 0xB800; }

/* Interrupt 10h function 0Fh: the mode, the columns and the page; 11h: the
 * equipment list. */
static void ask_bios(void) {
    union REGS r;
    r.h.ah = 0x0F;
    int86(0x10, &r, &r);
    bios_mode = r.h.al;
    bios_cols = r.h.ah;
    bios_page = r.h.bh;
    int86(0x11, &r, &r);
    equipment = r.x.ax;
}

/* Interrupt 10h function 02h: the cursor to a 0-based row and column. */
static void bios_cursor(int row, int col) {
    union REGS r;
    r.h.ah = 0x02;
    r.h.bh = (unsigned char)bios_page;
    r.h.dh = (unsigned char)row;
    r.h.dl = (unsigned char)col;
    int86(0x10, &r, &r);
}

static void directory(void) {
    Window* w = wframe(9, 3, 23, 78, 7, 0);
    if (w == NULL) return;
    wtitle(w, 0, 2, " dir ");
    wtitle(w, 1, 1, " any key ");
    bios_cursor(9, 3); /* inside the frame: where the listing starts */
    con_hook();
    dir_status = system("dir");
    puts("-- the listing has ended --");
    con_unhook();
    getch();
    wclose(w);
}

/* A star runs along a row, one cell a timer tick, written straight into
 * video memory; the loop watches the tick count in the data area and polls
 * the keyboard between. */
static void animate(void) {
    Window* w = wframe(9, 10, 13, 70, 14, 1);
    unsigned short far* screen = (unsigned short far*)MK_FP(video_segment(), 0);
    unsigned last_tick = peek(BIOS_DATA, 0x6C);
    int col = 0, width = 58, colour = 1 + rand() % 15;
    if (w == NULL) return;
    wtitle(w, 0, 2, " kbhit loop ");
    wprintf(w, 1, CENTER, "any key stops the star");
    while (!kbhit()) {
        unsigned tick = peek(BIOS_DATA, 0x6C);
        if (tick == last_tick) continue;
        last_tick = tick;
        screen[11 * bios_cols + 11 + col] = (unsigned short)(0x1000 | ' ');
        col = (col + 1) % width;
        screen[11 * bios_cols + 11 + col] = (unsigned short)(0x1000 | (colour << 8) | '*');
        ++frames;
    }
    getch();
    wclose(w);
}

int main(void) {
    static const PopupItem items[] = {
        {'D', " Directory "}, {'A', " Animate   "}, {'Q', " Quit      "}, {0, NULL}};
    PopupMenu menu = VYX_POPUP_MENU(2, 60, 6, 74, 0, 7, 15, 1, items);
    unsigned char far* mode_byte = (unsigned char far*)MK_FP(BIOS_DATA, 0x49);
    int rows, key = 0;
    Window* info;

    ask_bios();
    rows = peekb(BIOS_DATA, 0x84) + 1;
    srand((unsigned)time(NULL));

    info = wframe(2, 2, 7, 56, 15, 1);
    if (info == NULL) exit(2);
    wtitle(info, 0, 2, " what the BIOS says ");
    wprintf(info, 1, 2, "int 10h: mode %d, %d columns, page %d", bios_mode, bios_cols, bios_page);
    wprintf(info, 2, 2, "data area: mode %d, %d columns, %d rows", *mode_byte,
            peek(BIOS_DATA, 0x4A), rows);
    wprintf(info, 3, 2, "int 11h: equipment %04Xh", equipment);
    wprintf(info, 4, 2, "mode byte at %04X:%04X", FP_SEG(mode_byte), FP_OFF(mode_byte));

    while (key != 'Q' && key != 27) {
        if (popup_open(&menu) == NULL) break;
        key = popup(&menu);
        menu.win = wclose(menu.win);
        if (key == 'D') directory();
        if (key == 'A') animate();
    }
    wclose(info);
    printf("dos_program: mode %d, %d columns, %d rows, page %d; dir %d; %ld frames\n", bios_mode,
           bios_cols, rows, bios_page, dir_status, frames);
    exit(0);
}
