// The mouse layer: the driver's services in text rows and columns.
#include "input/mouse.h"

#include <new>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "video/video.h"

namespace vyx {

// A saved driver state: the conventional-memory buffer the driver filled.
struct MouseState {
    pc::FarPtr buffer;
};

namespace {

// The one register block of the driver calls; cleared before each, so
// every register a call does not set goes to the driver as 0.
pc::Regs regs;

constexpr uint8_t MOUSE_DRIVER = 0x33;
constexpr int ROW_UNITS = 8;  // driver units per text row in every mode

enum Service : uint16_t {
    RESET = 0,
    SHOW = 1,
    HIDE = 2,
    STATUS = 3,
    SET_POSITION = 4,
    PRESSES = 5,
    RELEASES = 6,
    HORIZONTAL_RANGE = 7,
    VERTICAL_RANGE = 8,
    TEXT_CURSOR = 10,
    STATE_SIZE = 21,
    SAVE_STATE = 22,
    RESTORE_STATE = 23,
};

void call(Service service, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    regs = {};
    regs.ax = service;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    pc::int86(MOUSE_DRIVER, regs);
}

void call_with_buffer(Service service, pc::FarPtr buffer) {
    regs = {};
    regs.ax = service;
    regs.es = buffer.seg;
    regs.dx = buffer.off;
    pc::int86(MOUSE_DRIVER, regs);
}

// Driver x units per text column, by video mode.
int column_scale(int mode) {
    switch (mode) {
        case 0x00: case 0x01: return 16;            // 40-column text
        case 0x02: case 0x03: case 0x07: return 8;  // 80-column text
        case 0x04: case 0x05: return 2;
        case 0x0D: return 16;
        default: return 1;
    }
}

// The last driver unit of a cell, which converts back to the same cell.
uint16_t last_unit(int cell, int scale) { return static_cast<uint16_t>(cell * scale - 1); }

}  // namespace

void mouse_set_scale() {
    int cols, mode, page;
    get_mode(&cols, &mode, &page);
    mouse_col_scale = column_scale(mode);
}

int mouse_init() {
    call(RESET);
    if (regs.ax == 0) {
        mouse_buttons = 0;
        return 0;
    }
    mouse_buttons = static_cast<int16_t>(regs.bx);
    mouse_present = 1;
    mouse_hidden = 1;  // a reset leaves the driver's cursor hidden
    mouse_pressed(0);
    mouse_pressed(1);
    return 1;
}

void mouse_show() {
    if (!mouse_hidden) return;
    mouse_hidden = 0;
    call(SHOW);
}

void mouse_hide() {
    if (mouse_hidden) return;
    mouse_hidden = 1;
    call(HIDE);
}

int mouse_status(int* row, int* col, int* buttons) {
    mouse_set_scale();
    call(STATUS);
    *row = regs.dx / ROW_UNITS + 1;
    *col = regs.cx / mouse_col_scale + 1;
    *buttons = regs.bx;
    return regs.bx;
}

void mouse_goto(int row, int col) {
    mouse_set_scale();
    call(SET_POSITION, 0, last_unit(col, mouse_col_scale), last_unit(row, ROW_UNITS));
}

int mouse_pressed(int button) {
    call(PRESSES, static_cast<uint16_t>(button));
    return regs.bx;
}

int mouse_released(int button) {
    call(RELEASES, static_cast<uint16_t>(button));
    return regs.bx;
}

void mouse_confine(int top, int left, int bottom, int right) {
    call(VERTICAL_RANGE, 0, last_unit(bottom, ROW_UNITS), last_unit(top, ROW_UNITS));
    mouse_set_scale();
    call(HORIZONTAL_RANGE, 0, last_unit(right, mouse_col_scale), last_unit(left, mouse_col_scale));
}

void mouse_text_cursor(int type, int a, int b) {
    call(TEXT_CURSOR, static_cast<uint16_t>(type), static_cast<uint16_t>(a), static_cast<uint16_t>(b));
}

MouseState* mouse_save_state() {
    call(STATE_SIZE);
    pc::FarPtr buffer = pc::far_alloc(regs.bx);
    if (buffer == pc::FarPtr{0, 0}) return nullptr;
    auto* state = new (std::nothrow) MouseState{buffer};
    if (!state) {
        pc::far_free(buffer);
        return nullptr;
    }
    call_with_buffer(SAVE_STATE, buffer);
    return state;
}

void mouse_restore_state(MouseState* state) {
    if (!state) return;
    call_with_buffer(RESTORE_STATE, state->buffer);
    pc::far_free(state->buffer);
    delete state;
}

}  // namespace vyx
