// DOS's own services on the emulated PC: the vector functions of interrupt
// 21h, the console device with its fast output interrupt 29h, and the
// program's standard output.
#include <string>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace vyx::pc {

namespace {

constexpr uint8_t DOS_INT = 0x21;
constexpr uint8_t FAST_CONSOLE_INT = 0x29;
constexpr uint8_t VIDEO_INT = 0x10;
constexpr uint8_t INVALID_FUNCTION = 0x01;  // DOS error code
constexpr uint16_t TAB_STOP = 8;

// What standard output is: the console, or a sink for redirected bytes.
struct StdoutState {
    std::function<void(const char*, size_t)> sink;  // empty: the console
    std::string log;                                // the last bytes written (see STDOUT_KEEP)
};
StdoutState stdout_state;

// The standard output a test looks back on: the last STDOUT_KEEP bytes at
// least, and at most twice that, whatever the program writes.
constexpr size_t STDOUT_KEEP = 64 * 1024;

// Keeps the last `keep` bytes of `text` once it holds twice that, cut at a
// line end where there is one, so that what is kept starts a line.
void keep_last(std::string& text, size_t keep) {
    if (text.size() <= 2 * keep) return;
    size_t cut = text.size() - keep;
    size_t line = text.find('\n', cut);
    text.erase(0, line == std::string::npos || line + 1 >= text.size() ? cut : line + 1);
}

// Console text that reached the screen since it was last cleared. Kept to
// its last CONSOLE_KEEP bytes: more than any screen shows, and a program
// that writes megabytes must not grow it without end.
std::string since_clear;
constexpr size_t CONSOLE_KEEP = 64 * 1024;

// The console device's idea of the output column, for tab expansion.
uint16_t device_column = 0;

// Console output can run long with no poll in between (a big file typed, a
// command that never pauses): every so many characters the host gets its
// look, so that Ctrl-C, a signal or a lost terminal is seen.
constexpr unsigned LOOK_EVERY = 256;
unsigned since_look = 0;

// Characters being written by the console device (nested when output
// arrives from inside an output call).
unsigned writing = 0;

void note_on_screen(uint8_t ch) {
    since_clear.push_back(static_cast<char>(ch));
    keep_last(since_clear, CONSOLE_KEEP);
}

// ---------------------------------------------------------------- interrupt 21h

// AH=25h set interrupt vector: AL number, DS:DX handler.
void set_interrupt_vector(Regs& r) { set_vector(r.al(), FarPtr{r.ds, r.dx}); }

// AH=35h get interrupt vector: AL number; ES:BX the handler.
void get_interrupt_vector(Regs& r) {
    FarPtr v = get_vector(r.al());
    r.es = v.seg;
    r.bx = v.off;
}

void unknown_function(Regs& r) {
    r.ax = INVALID_FUNCTION;
    r.set_flag(Regs::CARRY, true);
}

// clang-format off
void dos_services(Regs& r) {
    switch (r.ah()) {
        case 0x25: set_interrupt_vector(r); break;  // set interrupt vector
        case 0x35: get_interrupt_vector(r); break;  // get interrupt vector
        default:   unknown_function(r);     break;
    }
}
// clang-format on

// ---------------------------------------------------------------- interrupt 29h

// The default fast console output: the character in AL by the video BIOS
// teletype, on the displayed page. Every register is kept.
void fast_console_output(Regs& r) {
    Regs tty;
    tty.set_ah(0x0E);
    tty.set_al(r.al());
    tty.set_bh(peekb(bda::at(bda::ACTIVE_PAGE)));
    tty.set_bl(0x07);
    int86(VIDEO_INT, tty);
    note_on_screen(r.al());
}

// AH stays 0: a handler on the vector may look at the whole of AX.
void through_fast_output(uint8_t ch) {
    Regs r;
    r.set_al(ch);
    int86(FAST_CONSOLE_INT, r);
}

// The job file table entry of standard output: system file 1 is the
// console, 5 the first file the system opens for a program.
void note_stdout_in_psp(bool console) {
    pokeb(FarPtr{PSP_SEGMENT, static_cast<uint16_t>(psp::JOB_FILE_TABLE + 1)}, console ? 1 : 5);
}

// The console device: DOS expands a tab into blanks up to the next multiple
// of eight columns, counting from the last carriage return; everything else
// goes to interrupt 29h as it is.
void write_to_device(uint8_t ch) {
    switch (ch) {
        case '\t':
            do {
                through_fast_output(' ');
            } while (++device_column % TAB_STOP != 0);
            return;
        case '\r':
            device_column = 0;
            break;
        case '\b':
            if (device_column > 0) --device_column;
            break;
        case '\n':
        case '\a':
            break;
        default:
            ++device_column;
            break;
    }
    through_fast_output(ch);
}

}  // namespace

void install_dos() {
    stdout_state = StdoutState{};
    since_clear.clear();
    device_column = 0;
    writing = 0;
    set_vector(DOS_INT, install_handler(dos_services));
    set_vector(FAST_CONSOLE_INT, install_handler(fast_console_output));
    note_stdout_in_psp(true);
}

void console_write(uint8_t ch) {
    if (++since_look >= LOOK_EVERY) {
        since_look = 0;
        host().look();
    }
    struct Writing {
        Writing() { ++writing; }
        ~Writing() { --writing; }
    } busy;
    write_to_device(ch);
}

bool console_busy() { return writing != 0; }

void stdout_to_console() {
    stdout_state.sink = nullptr;
    note_stdout_in_psp(true);
}

void stdout_redirect(std::function<void(const char*, size_t)> sink) {
    stdout_state.sink = std::move(sink);
    note_stdout_in_psp(!stdout_state.sink);
}

bool stdout_is_console() { return !stdout_state.sink; }

void stdout_write(const char* data, size_t n) {
    // A single write larger than the bound keeps only its own last bytes.
    if (n > 2 * STDOUT_KEEP) {
        stdout_state.log.assign(data + n - STDOUT_KEEP, STDOUT_KEEP);
    } else {
        stdout_state.log.append(data, n);
        keep_last(stdout_state.log, STDOUT_KEEP);
    }
    if (stdout_state.sink) {
        stdout_state.sink(data, n);
        return;
    }
    // Text mode on the console: a line feed goes out as CR LF.
    for (size_t i = 0; i < n; ++i) {
        if (data[i] == '\n') console_write('\r');
        console_write(static_cast<uint8_t>(data[i]));
    }
}

const std::string& stdout_log() { return stdout_state.log; }

const std::string& console_since_clear() { return since_clear; }

void console_screen_cleared() { since_clear.clear(); }

}  // namespace vyx::pc
