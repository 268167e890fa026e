// The mouse demonstrations (Demos menu, item A): a mouse confined to a
// window, the which-button test and a window dragged by the left button,
// all in the densest text mode of an EGA or VGA; without a mouse driver a
// short complaint instead. These run only with a driver present, so their
// mouse calls need no test of mouse_present.
#include "demo/demo.h"

namespace vyx::demo {

// ---------------------------------------------------------------- texts

constexpr const char* const no_mouse_message[] = {
    "Shame on you!                     ",
    "You have not installed your MOUSE!",
    "Try again when you have a MOUSE.  ",
    nullptr,
};
static_assert(lines_fit(no_mouse_message, 3, 34));

namespace {

constexpr const char* const confined_help[] = {
    "Move the Mouse cursor  around and click",
    "the LEFT button. To end this demo click",
    "the RIGHT button",
    nullptr,
};
constexpr char MOUSE_LINE[] = "Mouse  Position: Row = %2d Col = %2d";
constexpr char CURSOR_LINE[] = "Cursor Position: Row = %2d Col = %2d";

constexpr const char* const which_help[] = {
    "Move the Mouse Cursor Around Freely",
    "and press  either  Mouse  button or",
    "press them together.  To  end  this",
    "demo press any key on the keyboard.",
    nullptr,
};
static_assert(lines_fit(which_help, 4, 35));

// Indexed by the button state: bit 0 left, bit 1 right.
constexpr const char* button_messages[] = {
    " This is a dummy message     ",
    " You Pressed the Left Button ",
    "You Pressed the Right Button ",
    "  You Pressed Both Buttons   ",
};
static_assert(texts_have_widths(button_messages, {29, 29, 29, 29}));

constexpr const char* const drag_help[] = {
    "Move the  Mouse  Cursor  freely.  Press",
    "the LEFT  Mouse  key to move the window",
    "around on the screen. Press  the  RIGHT",
    "Mouse key to end the demo.             ",
    nullptr,
};
static_assert(lines_fit(drag_help, 4, 39));

bool dense_text_possible() { return video.adapter == ADAPTER_EGA || video.adapter == ADAPTER_VGA; }

// Back to 25 rows: the 14-point font is EGA's normal text, 16-point VGA's.
void normal_font() {
    if (video.adapter == ADAPTER_EGA) set_font_rows(0, 14);
    if (video.adapter == ADAPTER_VGA) set_font_rows(0, 16);
}

}  // namespace

// ---------------------------------------------------------------- the run

int mouse_demos() {
    if (!mouse_present) {
        // Only a saver of the screen beneath: the message is written even
        // when it cannot be opened.
        Window* w = wopen(11, 20, 13, 60);
        qputs_block(11, CENTER, 4, 0, no_mouse_message);
        waitkey(5);
        wclose(w);
        return 1;
    }
    Window* backdrop = nullptr;
    int start = 0, end = 0;
    if (!mouse_demo_begin(&backdrop, &start, &end)) return 2;
    confined_mouse();
    which_button();
    drag_window(&backdrop);
    mouse_demo_end(start, end);
    return 0;
}

int mouse_demo_begin(Window** backdrop, int* start, int* end) {
    mouse_hide();
    if (dense_text_possible()) set_font_rows(0, 8);
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    *backdrop = wopen(1, 1, rows, cols);
    if (*backdrop == nullptr) {
        // Nothing will run: the screen goes back to the rows it had.
        normal_font();
        return 0;
    }
    get_cursor_shape(start, end);
    cls();
    return 1;
}

void mouse_demo_end(int start, int end) {
    set_cursor_shape(start, end);
    normal_font();
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    mouse_confine(1, 1, rows, cols);
}

// ---------------------------------------------------------------- the three demonstrations

void confined_mouse() {
    int rows = 0, cols = 0;
    video_query(&rows, &cols);
    set_cursor_shape(6, 7);
    mouse_goto(12, 40);
    set_frame_colors(9, 0);
    set_title_colors(7, 0);
    set_frame_style(2);
    Window* w = wframe(6, 10, 18, 70, 7, 0);
    wtitle(w, 0, 2, " A Confined Mouse! ");
    set_cursor(12, 40);
    mouse_confine(7, 11, 17, 69);
    qprintf(4, CENTER, 15, 0, MOUSE_LINE, 12, 40);
    qprintf(5, CENTER, 4, 0, CURSOR_LINE, 12, 40);
    qputs_block(19, 20, 4, 0, confined_help);
    mouse_show();
    // The two position lines lie above the confinement, so they can be
    // rewritten with the mouse cursor shown.
    for (;;) {
        int row = 0, col = 0, buttons = 0;
        mouse_status(&row, &col, &buttons);
        qprintf(4, CENTER, 15, 0, MOUSE_LINE, row, col);
        if (mouse_pressed(0) > 0) {
            set_cursor(row, col);
            qprintf(5, CENTER, 4, 0, CURSOR_LINE, row, col);
        }
        if (mouse_pressed(1) != 0) break;
    }
    mouse_hide();
    wclose(w);
    set_cursor_shape(0, 0);
    mouse_confine(1, 1, rows, cols);
}

void which_button() {
    mouse_goto(1, 1);
    cls();
    mouse_show();
    set_frame_colors(4, 7);
    set_title_colors(1, 7);
    // The drawing below happens with the cursor shown at row 1, column 1,
    // which the window does not cover.
    Window* w = wframe(10, 21, 15, 59, 0, 7);
    wtitle(w, 0, 0, " Which Mouse Button? ");
    w_block_write(w, 1, 2, which_help);
    flushkeys();
    for (;;) {
        int key = getkey();
        int row = 0, col = 0, buttons = 0;
        mouse_status(&row, &col, &buttons);
        int fg = 0;
        if (key == MOUSE_LEFT) fg = 15;
        else if (key == MOUSE_RIGHT) fg = 4;
        else if (key == MOUSE_BOTH) fg = 2;
        else break;
        mouse_hide();
        qputs(16, CENTER, fg, 0, button_messages[buttons & 3]);
        mouse_show();
    }
    flushkeys();
    mouse_hide();
    wclose(w);
    cls();
}

void drag_window(Window** backdrop) {
    *backdrop = wclose(*backdrop);
    mouse_goto(1, 1);
    mouse_show();
    set_frame_style(2);
    mouse_hide();
    Window* w = wframe(1, 19, 7, 61, 14, 7);
    wtitle(w, 1, 1, " Moving Windows ");
    w_block_write(w, 1, 2, drag_help);
    wcolor(w, 4, 7);
    mouse_show();
    int moves = 0;
    for (;;) {
        int key = getkey();
        if (key == MOUSE_RIGHT) break;
        // wmove needs a window: without one the clicks have nothing to move.
        if (key != MOUSE_LEFT || w == nullptr) continue;
        int row = 0, col = 0, buttons = 0;
        mouse_status(&row, &col, &buttons);
        mouse_hide();
        wmove(w, row, col);
        ++moves;
        wprintf(w, 5, CENTER, "Move %d", moves);
        mouse_show();
    }
    mouse_hide();
    wclose(w);
}

}  // namespace vyx::demo
