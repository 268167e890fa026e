// A small application on the library: a command bar, a popup menu pulled
// down from it, a pick list, and a playground of windows that the user
// raises, moves, hides and closes with the keyboard and the mouse.
//
// Keys: the bar takes Tab, arrows and hotkeys; the Colours popup hands Left
// and Right back so the bar moves on to the next command. Quit on the bar
// (or its hotkey Q) ends the program; Ctrl-X inside the playground ends it
// at once through the exit routines, which close every window left open.
#include <vyx/vyx.h>

using namespace vyx;

namespace {

// ---------------------------------------------------------------- the screen

constexpr int BACKGROUND_TOP = 4, STATUS_ROW = 25;
constexpr int CTRL_X = 24;
int background = 1;  // colour behind the windows
int cursor_start = 0, cursor_end = 0;

void hide_pointer() {
    if (mouse_present) mouse_hide();
}
void show_pointer() {
    if (mouse_present) mouse_show();
}

void status(const char* text) {
    hide_pointer();
    qfill(STATUS_ROW, 1, STATUS_ROW, 80, 0, 3, ' ');
    qputs(STATUS_ROW, 2, 0, 3, text);
    show_pointer();
}

void paint_background() {
    hide_pointer();
    qfill(BACKGROUND_TOP, 1, STATUS_ROW - 1, 80, 7, background, 0xB0);
    show_pointer();
}

// The screen, the cursor and the mouse as the program found them, and a
// farewell on standard output. Registered before the library's first use,
// so at exit it runs after the library has closed the windows left open;
// it runs once, whichever way the program ends.
const char* farewell = "vyx_example: goodbye";
void give_back() {
    static bool done = false;
    if (done) return;
    done = true;
    if (mouse_present) mouse_init();
    cls();
    set_cursor_shape(cursor_start, cursor_end);
    crt::puts(farewell);
}

// A message in a small window until a key, a click or five seconds pass.
void message(const char* title, const char* line1, const char* line2) {
    hide_pointer();
    set_frame_style(2);
    set_frame_colors(15, 4);
    set_title_colors(14, 4);
    Window* w = wexplode(10, 20, 15, 60, 15, 4);
    if (!w) return;
    wtitle(w, 0, 2, title);
    wputs(w, 2, CENTER, line1);
    wputs(w, 3, CENTER, line2);
    show_pointer();
    waitkey(5);
    hide_pointer();
    wclose(w);
    show_pointer();
}

// ---------------------------------------------------------------- the command bar

const TmenuItem commands[] = {
    {'W', 2, "Windows"}, {'C', 13, "Colours"}, {'P', 24, "Pick a city"},
    {'Q', 70, "Quit"},   {0, 0, nullptr},
};
const TmenuItem more_commands[] = {{'A', 2, "About"}, {'Q', 70, "Quit"}, {0, 0, nullptr}};
const void* const command_pages[] = {commands, more_commands, nullptr};

// clang-format off
BarMenu bar = {
    .win = nullptr,
    .top = 1, .left = 1, .bottom = 3, .right = 80,
    .fg = 15, .bg = 1,
    .frame_style = 1, .frame_fg = 11, .frame_bg = 1,
    .title = " Example ", .title_edge = 0, .title_align = 2, .title_fg = 14, .title_bg = 1,
    .bar_fg = 1, .bar_bg = 7,
    .item = 0, .page = 0,
    .pages = command_pages,
};
// clang-format on

// ---------------------------------------------------------------- colours popup

const PopupItem colour_items[] = {
    {'B', " Blue     "}, {'G', " Green    "}, {'C', " Cyan     "},
    {'R', " Red      "}, {'K', " Black    "}, {0, nullptr},
};
constexpr int colour_values[] = {1, 2, 3, 4, 0};

// clang-format off
PopupMenu colours = {
    .win = nullptr,
    .top = 3, .left = 12, .bottom = 9, .right = 25,
    .fg = 0, .bg = 7,
    .frame_style = 0, .frame_fg = 0, .frame_bg = 7,
    .title = "", .title_edge = 0, .title_align = 2, .title_fg = 0, .title_bg = 7,
    .bar_fg = 15, .bar_bg = 1,
    .item = 0,
    .items = colour_items,
};
// clang-format on

// The popup hands Left and Right back: the caller moves along the bar.
int colours_command() {
    status("Up/Down move, Enter or a letter chooses, Left/Right next command, Esc back");
    if (!popup_open(&colours)) return 0;
    const int key = popup(&colours);
    hide_pointer();
    colours.win = wclose(colours.win);
    show_pointer();
    for (int i = 0; colour_items[i].hotkey; ++i)
        if (key == colour_items[i].hotkey) {
            background = colour_values[i];
            paint_background();
        }
    return key == KEY_LEFT || key == KEY_RIGHT ? key : 0;
}

// ---------------------------------------------------------------- pick list

const char* const cities[] = {"Amberfield", "Brookmere",   "Cinderford", "Dunmoor",
                              "Eastholm",   "Fallowby",    "Greywater",  "Hollowmere",
                              "Ironbridge", "Juniper Bay", nullptr};

// clang-format off
PickList city_list = {
    .win = nullptr,
    .top = 6, .left = 30, .bottom = 12, .right = 52,
    .fg = 14, .bg = 1,
    .frame_style = 3, .frame_fg = 15, .frame_bg = 1,
    .title = " Cities ", .title_edge = 0, .title_align = 2, .title_fg = 15, .title_bg = 1,
    .bar_fg = 1, .bar_bg = 7,
    .picks = cities, .bar_row = 0, .pick = 0,
};
// clang-format on

void pick_command() {
    status("Arrows, PgUp, PgDn move; Enter or a click chooses; the frame arrows step");
    if (!picklist_open(&city_list)) return;
    const int chosen = picklist(&city_list);
    hide_pointer();
    city_list.win = wclose(city_list.win);
    show_pointer();
    if (chosen >= 0) message(" Your choice ", cities[chosen], "(any key)");
}

// ---------------------------------------------------------------- windows playground

struct Note {
    const char* title;
    int top, left, bottom, right, fg, bg;
    Window* win;
};

Note notes[] = {
    {" One ", 6, 4, 13, 34, 0, 3, nullptr},
    {" Two ", 9, 24, 17, 60, 15, 2, nullptr},
    {" Three ", 13, 44, 21, 76, 14, 5, nullptr},
};
constexpr int NOTE_COUNT = 3;

// The topmost note under a screen cell, or -1.
int note_at(int row, int col) {
    int best = -1;
    for (int i = 0; i < NOTE_COUNT; ++i) {
        const Window* w = notes[i].win;
        if (!w || w->hidden) continue;
        if (row < w->top || row > w->bottom || col < w->left || col > w->right) continue;
        if (best < 0 || w->depth < notes[best].win->depth) best = i;
    }
    return best;
}

void open_notes() {
    static const char* const lines[] = {"Tab raises the next window,", "arrows move it,",
                                        "H hides or shows it,", "a click raises one.", nullptr};
    hide_pointer();
    set_frame_style(0);
    set_frame_colors(15, 0);
    set_title_colors(15, 0);
    for (int i = 0; i < NOTE_COUNT; ++i) {
        Note& n = notes[i];
        n.win = i == 0 ? wexplode(n.top, n.left, n.bottom, n.right, n.fg, n.bg)
                       : wframe(n.top, n.left, n.bottom, n.right, n.fg, n.bg);
        if (!n.win) continue;
        wtitle(n.win, 0, 0, n.title);
        wprintf(n.win, 1, 2, "Window %d of %d", i + 1, NOTE_COUNT);
        w_block_write(n.win, 3, 2, lines);
    }
    show_pointer();
}

void close_notes() {
    hide_pointer();
    for (int i = NOTE_COUNT - 1; i >= 0; --i) notes[i].win = wclose(notes[i].win);
    show_pointer();
}

void windows_command() {
    status("Tab next  Arrows move  H hide/show  Click raises  Esc back  Ctrl-X quits");
    open_notes();
    int current = NOTE_COUNT - 1;
    for (;;) {
        Window* w = notes[current].win;
        const int key = getkey();
        hide_pointer();
        switch (key) {
            case KEY_TAB:
                current = (current + 1) % NOTE_COUNT;
                if (notes[current].win && !notes[current].win->hidden)
                    wstack(notes[current].win, WSTACK_RAISE);
                break;
            case KEY_UP:
                if (w) wmove(w, w->top - 1, w->left);
                break;
            case KEY_DOWN:
                if (w) wmove(w, w->top + 1, w->left);
                break;
            case KEY_LEFT:
                if (w) wmove(w, w->top, w->left - 2);
                break;
            case KEY_RIGHT:
                if (w) wmove(w, w->top, w->left + 2);
                break;
            case 'h':
            case 'H':
                if (w && w->hidden)
                    wshow(w);
                else if (w)
                    whide(w);
                break;
            case MOUSE_LEFT: {
                int row = 0, col = 0, buttons = 0;
                mouse_status(&row, &col, &buttons);
                const int hit = note_at(row, col);
                if (hit >= 0) {
                    current = hit;
                    wstack(notes[hit].win, WSTACK_RAISE);
                }
                break;
            }
            case CTRL_X:
                // Leaves straight away: the exit routines close the notes and
                // the bar and give the screen back.
                farewell = "vyx_example: left with Ctrl-X";
                crt::exit(0);
            case KEY_ESC:
            case MOUSE_RIGHT:
                close_notes();
                return;
            default:
                break;
        }
        show_pointer();
    }
}

// ---------------------------------------------------------------- main loop

// Runs a command; a popup's Left or Right comes back to move along the bar.
int run_command(int hotkey) {
    switch (hotkey) {
        case 'W':
            windows_command();
            break;
        case 'C':
            return colours_command();
        case 'P':
            pick_command();
            break;
        case 'A':
            message(" About ", "A small program on the VYX library.",
                    "Mouse and keys work everywhere.");
            break;
        default:
            break;
    }
    return 0;
}

// Moves the bar's highlight one item along its page and gives that item's
// hotkey, as if it had been chosen.
int step_along_bar(int direction) {
    const TmenuItem* items = static_cast<const TmenuItem*>(bar.pages[bar.page]);
    int count = 0;
    while (items[count].hotkey) ++count;
    const int old_item = bar.item;
    bar.item = (bar.item + direction + count) % count;
    tmenu_mark(&bar, old_item);
    return items[bar.item].hotkey;
}

}  // namespace

int main() {
    crt::atexit(give_back);
    cls();
    get_cursor_shape(&cursor_start, &cursor_end);
    set_cursor_shape(0, 0);
    mouse_init();
    paint_background();
    if (!tmenu_open(&bar)) {
        farewell = "vyx_example: no room for the command bar";
        give_back();
        return 1;
    }
    for (;;) {
        status("Tab/arrows and Enter, a hotkey or a click choose; PgDn shows more commands");
        int hotkey = tmenu(&bar);
        if (hotkey == 'Q') break;
        // A pull-down handed back Left or Right: open the neighbour's command.
        for (int back = run_command(hotkey); back; back = run_command(hotkey))
            hotkey = step_along_bar(back == KEY_LEFT ? -1 : 1);
    }
    hide_pointer();
    bar.win = wclose(bar.win);
    give_back();
    return 0;
}
