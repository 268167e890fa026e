/* A menu-driven program in C: a command bar, a popup pulled down from it,
 * a pick list of colours, and note windows the commands open and close.
 *
 *   Notes  New / Close / Close all   (a popup; Left and Right move along the bar)
 *   Colour a pick list: the colour of the next notes
 *   About  a message until a key or five seconds
 *   Quit   ends the program; the windows still open are closed for it
 *
 * Run it in a terminal, or headless with its keys in a file:
 *   VYX_HOST=headless ./menu_program < keys
 * It prints what it did on standard output as it ends. */
#include <stdio.h>
#include <vyx/vyx.h>

enum { MAX_NOTES = 8 };

static Window* notes[MAX_NOTES];
static int note_count;
static int note_colour = 1; /* blue */
static int opened;          /* notes opened in all */

static const char* const colour_names[] = {"Blue", "Green", "Cyan", "Red", "Magenta", NULL};
static const int colour_values[] = {1, 2, 3, 4, 5};

static void new_note(void) {
    int top, left;
    if (note_count == MAX_NOTES) return;
    top = 5 + 2 * note_count;
    left = 4 + 6 * note_count;
    notes[note_count] = wframe(top, left, top + 6, left + 30, 15, note_colour);
    if (notes[note_count] == NULL) return;
    vyx_wprintf(notes[note_count], 2, CENTER, "note %d", ++opened);
    wtitle(notes[note_count], 0, 2, " note ");
    ++note_count;
}

static void close_note(void) {
    if (note_count == 0) return;
    --note_count;
    notes[note_count] = wclose(notes[note_count]);
}

/* The Notes popup below the bar; its choice, or KEY_LEFT / KEY_RIGHT. */
static int notes_menu(void) {
    static const PopupItem items[] = {{'N', " New       "}, {'C', " Close     "}, {'A', " Close all "},
                                      VYX_POPUP_END};
    PopupMenu menu = VYX_POPUP_MENU(3, 2, 7, 14, 0, 7, 15, 1, items);
    int key;
    if (popup_open(&menu) == NULL) return 0;
    key = popup(&menu);
    menu.win = wclose(menu.win);
    if (key == 'N') new_note();
    if (key == 'C') close_note();
    if (key == 'A')
        while (note_count > 0) close_note();
    return key;
}

static void colour_menu(void) {
    PickList list = VYX_PICK_LIST(3, 12, 9, 26, 14, 1, 1, 7, colour_names);
    int chosen;
    list.title = " Colour ";
    if (picklist_open(&list) == NULL) return;
    chosen = picklist(&list);
    list.win = wclose(list.win);
    if (chosen >= 0) note_colour = colour_values[chosen];
}

static void about(void) {
    Window* w = wframe(10, 20, 14, 60, 0, 3);
    if (w == NULL) return;
    wputs(w, 1, CENTER, "A menu-driven program in C");
    waitkey(5);
    wclose(w);
}

int main(void) {
    static const TmenuItem items[] = {{'N', 2, "Notes"}, {'C', 10, "Colour"}, {'A', 19, "About"},
                                      {'Q', 27, "Quit"}, VYX_TMENU_END};
    static const void* const pages[] = {items, NULL};
    BarMenu bar = VYX_BAR_MENU(1, 1, 3, 80, 15, 1, 1, 7, pages);
    int key = 0;

    bar.title = " Menu program ";
    bar.title_fg = 14;
    mouse_init();
    qfill(4, 1, 25, 80, 7, 0, 0xB0);
    if (tmenu_open(&bar) == NULL) return 1;
    while (key != 'Q') {
        key = tmenu(&bar);
        /* The popup hands Left and Right back: the bar moves on and opens
         * the next command's menu, as a pull-down bar does. */
        while (key == 'N') {
            int moved = notes_menu();
            if (moved == KEY_RIGHT) key = 'C';
            else if (moved == KEY_LEFT) key = 'Q';
            else key = 0;
        }
        if (key == 'C') colour_menu();
        if (key == 'A') about();
    }
    bar.win = wclose(bar.win);
    printf("menu_program: %d notes opened, %d still open at the end\n", opened, note_count);
    return 0;
}
