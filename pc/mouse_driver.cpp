// The mouse driver: interrupt 33h services over the pointer the host moves,
// and the software text cursor it draws into video memory.
//
// Positions are in the driver's units: a virtual screen 640 units wide in
// every standard mode, 8 units per text row, and as many units down as the
// mode has pixels (8 per row in text modes). A text column is 640 / columns
// units: 16 in 40-column modes, 8 in 80-column ones.
#include <algorithm>
#include <array>
#include <cstdint>

#include "pc/devices.h"
#include "pc/input_look.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/record_hooks.h"
#include "pc/regs.h"
#include "pc/services.h"

namespace vyx::pc {

namespace {

constexpr int BUTTONS = 3;
constexpr int16_t VIRTUAL_WIDTH = 640;
constexpr int16_t UNITS_PER_TEXT_ROW = 8;
constexpr uint16_t DRIVER_PRESENT = 0xFFFF;

// A text cursor that keeps the character and swaps the colours: the cell
// and the screen mask, exclusive-or the cursor mask.
constexpr uint16_t DEFAULT_SCREEN_MASK = 0x77FF;
constexpr uint16_t DEFAULT_CURSOR_MASK = 0x7700;
constexpr uint16_t SOFTWARE_CURSOR = 0, HARDWARE_CURSOR = 1;

// ---------------------------------------------------------------- the screen the pointer moves over

struct ModeGeometry {
    uint8_t mode;
    bool text;
    int16_t height;  // units down in a graphics mode (text modes: 8 per row)
};
constexpr ModeGeometry MODES[] = {
    {0x00, true, 0},    {0x01, true, 0},    {0x02, true, 0},    {0x03, true, 0},
    {0x04, false, 200}, {0x05, false, 200}, {0x06, false, 200}, {0x07, true, 0},
    {0x0D, false, 200}, {0x0E, false, 200}, {0x0F, false, 350}, {0x10, false, 350},
    {0x11, false, 480}, {0x12, false, 480}, {0x13, false, 200},
};
constexpr ModeGeometry OTHER_MODE = {0xFF, false, 200};

struct Screen {
    bool text;
    int rows, columns;
    int16_t width, height;   // the virtual screen in driver units
    int16_t unit_x, unit_y;  // driver units per text column and row
};

Screen current_screen() {
    uint8_t mode = peekb(bda::at(bda::VIDEO_MODE));
    ModeGeometry g = OTHER_MODE;
    for (const ModeGeometry& m : MODES)
        if (m.mode == mode) g = m;
    Screen s;
    s.text = g.text;
    s.columns = std::max<int>(1, peekw(bda::at(bda::COLUMNS)));
    uint8_t rows_minus_1 = peekb(bda::at(bda::ROWS_MINUS_1));
    s.rows = rows_minus_1 != 0 ? rows_minus_1 + 1 : 25;  // the byte is kept from the EGA on
    s.width = VIRTUAL_WIDTH;
    s.height = g.text ? static_cast<int16_t>(s.rows * UNITS_PER_TEXT_ROW) : g.height;
    s.unit_x = static_cast<int16_t>(std::max(1, VIRTUAL_WIDTH / s.columns));
    s.unit_y = g.text ? UNITS_PER_TEXT_ROW : static_cast<int16_t>(std::max(1, g.height / s.rows));
    return s;
}

// ---------------------------------------------------------------- driver state

struct Driver {
    int16_t x = 0, y = 0;
    int16_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle, while held
    std::array<uint16_t, BUTTONS> presses{}, releases{};
    std::array<int16_t, BUTTONS> press_x{}, press_y{}, release_x{}, release_y{};
    int16_t show_count = -1;  // the cursor shows at 0; every hide lowers it
    uint16_t cursor_type = SOFTWARE_CURSOR;
    uint16_t screen_mask = DEFAULT_SCREEN_MASK, cursor_mask = DEFAULT_CURSOR_MASK;
    uint16_t first_line = 0, last_line = 0;  // hardware text cursor scan lines
};

// The software cursor as drawn: where, the cell it covers, and the screen
// it was drawn on (a mode set in between has cleared that cell away).
struct DrawnCursor {
    bool drawn = false;
    FarPtr at{};
    uint16_t saved = 0;
    uint16_t shown = 0;
    uint8_t mode = 0;
    uint16_t page_offset = 0;
};

Driver drv;
DrawnCursor drawn;
// What service 3 last told the program, to tell a changed answer.
int16_t reported_x = -1, reported_y = -1;
uint16_t reported_buttons = 0xFFFF;

void clamp_position() {
    drv.x = std::clamp(drv.x, drv.min_x, drv.max_x);
    drv.y = std::clamp(drv.y, drv.min_y, drv.max_y);
}

void remove_cursor() {
    if (!drawn.drawn) return;
    drawn.drawn = false;
    bool same_screen = peekb(bda::at(bda::VIDEO_MODE)) == drawn.mode &&
                       peekw(bda::at(bda::PAGE_OFFSET)) == drawn.page_offset;
    if (same_screen) pokew(drawn.at, drawn.saved);
}

// Where the software cursor belongs now, if it shows.
bool cursor_cell(FarPtr& at) {
    if (drv.show_count < 0 || drv.cursor_type != SOFTWARE_CURSOR) return false;
    Screen s = current_screen();
    if (!s.text) return false;
    int row = std::clamp(drv.y / s.unit_y, 0, s.rows - 1);
    int col = std::clamp(drv.x / s.unit_x, 0, s.columns - 1);
    uint32_t base = video_base();
    uint16_t offset = static_cast<uint16_t>(peekw(bda::at(bda::PAGE_OFFSET)) + (row * s.columns + col) * 2);
    at = {static_cast<uint16_t>(base >> 4), offset};
    return true;
}

// Puts the software cursor where it belongs: the cell it covered back when
// it moves or hides, the marked cell at its new place.
void update_cursor(bool redraw = false) {
    FarPtr at{};
    bool shows = cursor_cell(at);
    // Still in place: nothing to do, even when the program has written over
    // the marked cell (the driver does not look; that cell comes back later).
    if (drawn.drawn && shows && !redraw && drawn.at == at) return;
    remove_cursor();
    if (!shows) return;
    drawn.drawn = true;
    drawn.at = at;
    drawn.saved = peekw(at);
    drawn.shown = static_cast<uint16_t>((drawn.saved & drv.screen_mask) ^ drv.cursor_mask);
    drawn.mode = peekb(bda::at(bda::VIDEO_MODE));
    drawn.page_offset = peekw(bda::at(bda::PAGE_OFFSET));
    pokew(at, drawn.shown);
}

void reset_driver() {
    remove_cursor();
    uint16_t held = drv.buttons;  // the buttons stay as the hand holds them
    drv = {};
    drv.buttons = held;
    Screen s = current_screen();
    drv.max_x = static_cast<int16_t>(s.width - 1);
    drv.max_y = static_cast<int16_t>(s.height - 1);
    drv.x = static_cast<int16_t>(s.width / 2);
    drv.y = static_cast<int16_t>(s.height / 2);
    reported_x = reported_y = -1;
    reported_buttons = 0xFFFF;
}

// ---------------------------------------------------------------- saved state

// The state buffer: a signature, then the driver's words in this order.
constexpr uint16_t STATE_SIGNATURE = 0x4D53;
constexpr size_t STATE_WORDS = 1 + 7 + 6 * BUTTONS + 6;
constexpr uint16_t STATE_BYTES = STATE_WORDS * 2;

std::array<uint16_t, STATE_WORDS> pack_state() {
    std::array<uint16_t, STATE_WORDS> w{};
    size_t i = 0;
    auto put = [&](int v) { w[i++] = static_cast<uint16_t>(v); };
    put(STATE_SIGNATURE);
    put(drv.x), put(drv.y), put(drv.min_x), put(drv.max_x), put(drv.min_y), put(drv.max_y);
    put(drv.show_count);
    for (int b = 0; b < BUTTONS; ++b) {
        put(drv.presses[b]), put(drv.releases[b]), put(drv.press_x[b]);
        put(drv.press_y[b]), put(drv.release_x[b]), put(drv.release_y[b]);
    }
    put(drv.cursor_type), put(drv.screen_mask), put(drv.cursor_mask);
    put(drv.first_line), put(drv.last_line), put(0);
    return w;
}

bool unpack_state(const std::array<uint16_t, STATE_WORDS>& w) {
    if (w[0] != STATE_SIGNATURE) return false;  // not a buffer this driver filled
    size_t i = 1;
    auto s16 = [&] { return static_cast<int16_t>(w[i++]); };
    auto u16 = [&] { return w[i++]; };
    Driver d;
    d.buttons = drv.buttons;
    d.x = s16(), d.y = s16(), d.min_x = s16(), d.max_x = s16(), d.min_y = s16(), d.max_y = s16();
    d.show_count = std::min<int16_t>(s16(), 0);
    for (int b = 0; b < BUTTONS; ++b) {
        d.presses[b] = u16(), d.releases[b] = u16(), d.press_x[b] = s16();
        d.press_y[b] = s16(), d.release_x[b] = s16(), d.release_y[b] = s16();
    }
    d.cursor_type = u16(), d.screen_mask = u16(), d.cursor_mask = u16();
    d.first_line = u16(), d.last_line = u16();
    if (d.min_x > d.max_x) std::swap(d.min_x, d.max_x);
    if (d.min_y > d.max_y) std::swap(d.min_y, d.max_y);
    drv = d;
    clamp_position();
    return true;
}

FarPtr buffer_of(const Regs& r) { return {r.es, r.dx}; }

// ---------------------------------------------------------------- services

void reset(Regs& r) {  // 0
    reset_driver();
    activity();
    update_cursor();
    r.ax = DRIVER_PRESENT;
    r.bx = BUTTONS;
}

void show_cursor(Regs&) {  // 1
    if (drv.show_count < 0) ++drv.show_count;
    update_cursor();
    activity();
}

void hide_cursor(Regs&) {  // 2
    if (drv.show_count > INT16_MIN) --drv.show_count;
    update_cursor();
    activity();
}

void position_and_buttons(Regs& r) {  // 3
    bool changed = drv.x != reported_x || drv.y != reported_y || drv.buttons != reported_buttons;
    reported_x = drv.x, reported_y = drv.y, reported_buttons = drv.buttons;
    poll(POLL_MOUSE, changed);
    r.bx = drv.buttons;
    r.cx = static_cast<uint16_t>(drv.x);
    r.dx = static_cast<uint16_t>(drv.y);
}

void set_position(Regs& r) {  // 4
    drv.x = static_cast<int16_t>(r.cx);
    drv.y = static_cast<int16_t>(r.dx);
    clamp_position();
    update_cursor();
    activity();
}

// Services 5 and 6: the count since the last call for that button, which
// starts again at 0, and where the pointer was at the last one.
void button_counter(Regs& r, std::array<uint16_t, BUTTONS>& counts, const std::array<int16_t, BUTTONS>& xs,
                    const std::array<int16_t, BUTTONS>& ys, unsigned (*part)(unsigned)) {
    unsigned b = r.bx;
    uint16_t count = 0;
    int16_t x = 0, y = 0;
    if (b < BUTTONS) {
        count = counts[b];
        x = xs[b], y = ys[b];
        counts[b] = 0;
    }
    input_look(POLL_MOUSE, part(b), count != 0);
    r.ax = drv.buttons;
    r.bx = count;
    r.cx = static_cast<uint16_t>(x);
    r.dx = static_cast<uint16_t>(y);
}

void press_information(Regs& r) { button_counter(r, drv.presses, drv.press_x, drv.press_y, look_presses); }  // 5
void release_information(Regs& r) {  // 6
    button_counter(r, drv.releases, drv.release_x, drv.release_y, look_releases);
}

// Services 7 and 8: the two bounds in either order; the smaller is the minimum.
void set_range(Regs& r, int16_t& lo, int16_t& hi) {
    auto a = static_cast<int16_t>(r.cx), b = static_cast<int16_t>(r.dx);
    lo = std::min(a, b);
    hi = std::max(a, b);
    clamp_position();
    update_cursor();
    activity();
}

void horizontal_range(Regs& r) { set_range(r, drv.min_x, drv.max_x); }  // 7
void vertical_range(Regs& r) { set_range(r, drv.min_y, drv.max_y); }    // 8

void text_cursor(Regs& r) {  // 10
    if (r.bx == SOFTWARE_CURSOR) {
        drv.cursor_type = SOFTWARE_CURSOR;
        drv.screen_mask = r.cx;
        drv.cursor_mask = r.dx;
    } else if (r.bx == HARDWARE_CURSOR) {
        drv.cursor_type = HARDWARE_CURSOR;
        drv.first_line = r.cx;
        drv.last_line = r.dx;
    } else {
        return;
    }
    update_cursor(true);
    activity();
}

void state_size(Regs& r) { r.bx = STATE_BYTES; }  // 21

void save_state(Regs& r) {  // 22
    auto words = pack_state();
    write_words(buffer_of(r), words.data(), words.size());
}

void restore_state(Regs& r) {  // 23
    std::array<uint16_t, STATE_WORDS> words{};
    read_words(buffer_of(r), words.data(), words.size());
    remove_cursor();
    unpack_state(words);
    update_cursor();
    activity();
}

void mouse_service(Regs& r) {
    switch (r.ax) {
        case 0: reset(r); break;                  // reset and status
        case 1: show_cursor(r); break;            // show cursor
        case 2: hide_cursor(r); break;            // hide cursor
        case 3: position_and_buttons(r); break;   // position and button state
        case 4: set_position(r); break;           // set position
        case 5: press_information(r); break;      // button press information
        case 6: release_information(r); break;    // button release information
        case 7: horizontal_range(r); break;       // horizontal range
        case 8: vertical_range(r); break;         // vertical range
        case 10: text_cursor(r); break;           // text cursor type and masks
        case 21: state_size(r); break;            // state buffer size
        case 22: save_state(r); break;            // save state
        case 23: restore_state(r); break;         // restore state
        default: break;                           // not a service of this driver
    }
}

bool installed() { return powered() && config().mouse; }

}  // namespace

void install_mouse_driver() {
    drv = {};
    drawn = {};
    reset_driver();
    set_vector(0x33, install_handler(mouse_service));
}

// ---------------------------------------------------------------- the host's side

bool mouse_installed() { return installed(); }

namespace {

constexpr int MAX_CELL = 255;

int16_t to_units(int v) { return static_cast<int16_t>(std::clamp(v, int(INT16_MIN), int(INT16_MAX))); }

void move_pointer(int x, int y) {
    drv.x = to_units(x);
    drv.y = to_units(y);
    clamp_position();
    update_cursor();
    activity();
}

}  // namespace

void mouse_move(int x, int y) {
    if (!installed() || !host_input_admitted()) return;
    note_input(InputKind::MOUSE_MOVE, to_units(x), to_units(y));
    move_pointer(x, y);
}

void mouse_move_cell(int row, int col) {
    if (!installed() || !host_input_admitted()) return;
    Screen s = current_screen();
    const int x = col * s.unit_x, y = row * s.unit_y;
    // A cell off any screen is noted as the driver units it comes to.
    if (row >= 0 && row <= MAX_CELL && col >= 0 && col <= MAX_CELL) note_input(InputKind::MOUSE_CELL, row, col);
    else note_input(InputKind::MOUSE_MOVE, to_units(x), to_units(y));
    move_pointer(x, y);
}

void mouse_button(int button, bool down) {
    if (!installed() || button < 0 || button >= BUTTONS || !host_input_admitted()) return;
    uint16_t bit = static_cast<uint16_t>(1u << button);
    if (((drv.buttons & bit) != 0) == down) return;
    note_input(down ? InputKind::PRESS : InputKind::RELEASE, button);
    drv.buttons = static_cast<uint16_t>(down ? drv.buttons | bit : drv.buttons & ~bit);
    auto& counts = down ? drv.presses : drv.releases;
    if (counts[button] != UINT16_MAX) ++counts[button];
    (down ? drv.press_x : drv.release_x)[button] = drv.x;
    (down ? drv.press_y : drv.release_y)[button] = drv.y;
    activity();
}

void mouse_position(int& x, int& y, int& buttons) {
    x = drv.x;
    y = drv.y;
    buttons = drv.buttons;
}

bool mouse_cursor_visible() { return installed() && drv.show_count == 0; }

}  // namespace vyx::pc
