// Capture of console output: a handler on the DOS fast console output
// interrupt (29h) that writes each character into the top window.
#include "window/console.h"

#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "video/cursor.h"
#include "window/window.h"

namespace vyx {

namespace {

constexpr uint8_t DOS_INT = 0x21;
constexpr uint8_t VIDEO_INT = 0x10;
constexpr uint8_t CONSOLE_VECTOR = 0x29;
constexpr int LINE_FEED = 10, CARRIAGE_RETURN = 13, BACKSPACE = 8;

// The hook's state for one power-on of the PC: con_handler's far address
// (given once, at the first hook) and whether the hook is in place.
struct Hook {
    pc::FarPtr handler_at{};
    bool installed = false;  // handler_at is valid on this power-on
    bool hooked = false;
};
Hook hook;

// con_handler's two words: the stack it interrupted, put back before it
// returns. The stack it runs on is the one the program had at its last DOS
// call, which DOS keeps in the segment prefix.
struct StackWords {
    uint16_t ss = 0, sp = 0;
};
StackWords stack_in_use;  // the stack the code now running is on
StackWords interrupted;   // the handler's two words
bool handler_running = false;

pc::FarPtr read_console_vector() {
    pc::Regs r;
    r.ax = 0x3500 | CONSOLE_VECTOR;  // DOS: get interrupt vector
    pc::int86(DOS_INT, r);
    return {r.es, r.bx};
}

void write_console_vector(pc::FarPtr handler) {
    pc::Regs r;
    r.ax = 0x2500 | CONSOLE_VECTOR;  // DOS: set interrupt vector
    r.ds = handler.seg;
    r.dx = handler.off;
    pc::int86(DOS_INT, r);
}

// At power-off (the program's end included) the vector goes back to the
// handler found by con_hook, and the handler's address is forgotten: the
// next power-on gives handlers new addresses.
void forget_hook_at_exit() {
    if (hook.hooked) con_unhook();
    hook = Hook{};
}

void teletype(int ch, int page, int attr) {
    pc::Regs r;
    r.set_ah(0x0E);
    r.set_al(static_cast<uint8_t>(ch & 0xFF));
    r.set_bh(static_cast<uint8_t>(page));
    r.set_bl(static_cast<uint8_t>(attr & 0xFF));
    r.cx = 1;
    pc::int86(VIDEO_INT, r);
}

}  // namespace

int con_hook() {
    // A second hook with the first still in place changes nothing: the
    // handler keeps passing characters to the one it found first, never to
    // itself.
    if (hook.hooked && read_console_vector() == hook.handler_at) return 1;
    if (!hook.installed) {
        hook.handler_at = pc::install_handler(con_handler);
        hook.installed = true;
        crt::atexit(forget_hook_at_exit);
    }
    pc::FarPtr current = read_console_vector();
    if (!hook.hooked || current != hook.handler_at) {
        if (!hook.hooked) con_prev = current;
        write_console_vector(hook.handler_at);
    }
    hook.hooked = true;
    return 1;
}

void con_unhook() {
    // Without a hook there is nothing to give back (and con_prev is no
    // handler to put on the vector).
    if (!hook.hooked) return;
    write_console_vector(con_prev);
    hook.hooked = false;
}

void con_handler(pc::Regs& r) {
    const pc::Regs entry = r;
    // Not re-entrant: the two words hold one interrupted stack. A character
    // that comes back here while a character is being handled (a handler
    // further down the chain that calls interrupt 29h again) is dropped
    // rather than looping.
    if (handler_running) return;
    handler_running = true;

    interrupted = stack_in_use;
    stack_in_use = {pc::peekw({crt::psp_segment(), pc::psp::SAVED_SS}),
                    pc::peekw({crt::psp_segment(), pc::psp::SAVED_SP})};
    pc::sti();
    int handled = con_putc(entry.ax);
    stack_in_use = interrupted;

    if (handled != 1) {
        pc::Regs pass = entry;
        pc::call_far(con_prev, pass);
    }
    handler_running = false;
    r = entry;
}

int con_putc(int ch) {
    Window* w = get_top_window();
    if (w == nullptr) return -1;
    if (w->hidden != 0) return 1;

    int row = 0, col = 0;
    get_cursor(&row, &col);
    if (ch == LINE_FEED && row == w->bottom - 1) {
        wscroll(w, 1, -1);
        return 1;
    }
    if (ch == CARRIAGE_RETURN) {
        set_cursor(row, w->left + 1);
        return 1;
    }
    // The BIOS would step back onto the left frame, and the next character
    // would overwrite it.
    if (ch == BACKSPACE && col <= w->left + 1) return 1;

    teletype(ch, w->page, w->attr);
    get_cursor(&row, &col);
    if (col != w->right) return 1;
    if (row == w->bottom - 1) {
        wscroll(w, 1, -1);
        set_cursor(w->bottom - 1, w->left + 1);
    } else {
        set_cursor(row + 1, w->left + 1);
    }
    return 1;
}

}  // namespace vyx
