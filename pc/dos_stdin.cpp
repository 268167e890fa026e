// DOS's side of the running program: its segment prefix, and standard input
// as the C runtime reads it (the console, or a redirected file or pipe).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/record_hooks.h"
#include "pc/regs.h"
#include "pc/services.h"

namespace vyx::pc {

namespace {

// ---------------------------------------------------------------- the program segment prefix

namespace prefix {
constexpr uint16_t EXIT_CALL = 0x00;      // 2 bytes: INT 20h
constexpr uint16_t MEMORY_TOP = 0x02;     // word: first paragraph beyond the program's memory
constexpr uint16_t JFT_SIZE = 0x32;       // word: entries in the job file table
constexpr uint16_t JFT_POINTER = 0x34;    // dword: far address of the job file table
constexpr uint16_t COMMAND_TAIL = 0x80;   // byte count, then the command tail ending in CR
}  // namespace prefix

constexpr uint8_t INT_OPCODE = 0xCD;
constexpr uint16_t TOP_OF_MEMORY = 0xA000;
constexpr uint8_t JFT_ENTRIES = 20;
constexpr uint8_t UNUSED_HANDLE = 0xFF;
// System file numbers DOS gives the standard handles: the console device
// (CON) for input, output and errors, AUX and PRN for the other two.
constexpr uint8_t SFT_CONSOLE = 1;
constexpr uint8_t SFT_AUX = 0;
constexpr uint8_t SFT_PRINTER = 2;
// The system file a redirected standard input is opened as.
constexpr uint8_t SFT_REDIRECTED_INPUT = 5;
constexpr uint8_t STANDARD_HANDLES[] = {SFT_CONSOLE, SFT_CONSOLE, SFT_CONSOLE, SFT_AUX, SFT_PRINTER};

FarPtr psp(uint16_t offset) { return {PSP_SEGMENT, offset}; }

void build_prefix() {
    for (uint16_t i = 0; i < 0x100; ++i) pokeb(psp(i), 0);
    pokeb(psp(prefix::EXIT_CALL), INT_OPCODE);
    pokeb(psp(prefix::EXIT_CALL + 1), 0x20);
    pokew(psp(prefix::MEMORY_TOP), TOP_OF_MEMORY);
    for (uint8_t h = 0; h < JFT_ENTRIES; ++h) {
        uint8_t entry = h < sizeof STANDARD_HANDLES ? STANDARD_HANDLES[h] : UNUSED_HANDLE;
        pokeb(psp(psp::JOB_FILE_TABLE + h), entry);
    }
    pokew(psp(prefix::JFT_SIZE), JFT_ENTRIES);
    pokew(psp(prefix::JFT_POINTER), psp::JOB_FILE_TABLE);
    pokew(psp(prefix::JFT_POINTER + 2), PSP_SEGMENT);
    pokeb(psp(prefix::COMMAND_TAIL), 0);
    pokeb(psp(prefix::COMMAND_TAIL + 1), '\r');
}

void set_stdin_entry(uint8_t sft) { pokeb(psp(psp::JOB_FILE_TABLE), sft); }

// ---------------------------------------------------------------- standard input

// The console at end of file: Ctrl-Z typed at the keyboard.
constexpr uint8_t CTRL_Z = 0x1A;

struct StdinState {
    std::function<int()> source;  // redirected bytes; empty while at the console
    bool eof = false;
    int pending_scan = -1;         // console: the scan code that follows a 0 character
};
StdinState in;

// A byte from the console: a keystroke read through the keyboard BIOS, its
// character (the two bytes 0 and the scan code for a key without one).
int console_getc() {
    if (in.pending_scan >= 0) {
        int scan = in.pending_scan;
        in.pending_scan = -1;
        return scan;
    }
    Regs r;
    r.set_ah(0x00);
    int86(0x16, r);
    if (r.al() == 0) {
        in.pending_scan = r.ah();
        return 0;
    }
    return r.al() == CTRL_Z ? -1 : r.al();
}

}  // namespace

void install_dos_streams() {
    build_prefix();
    in = {};
}

void stdin_from_console() {
    in = {};
    set_stdin_entry(SFT_CONSOLE);
}

void stdin_redirect(std::function<int()> next) {
    in = {};
    in.source = std::move(next);
    set_stdin_entry(SFT_REDIRECTED_INPUT);
}

void stdin_redirect(std::string bytes) {
    stdin_redirect([data = std::move(bytes), at = size_t{0}]() mutable -> int {
        if (at >= data.size()) return -1;
        return static_cast<uint8_t>(data[at++]);
    });
}

int stdin_getc() {
    if (in.eof) return -1;  // nothing is read past the end
    // Redirected input that never pauses (a device, a pipe that keeps
    // coming) would keep the program from every poll: the host looks here.
    host().look();
    // Bytes from a redirected input are the program's input as much as
    // keystrokes are, and are recorded; the console's come as keystrokes.
    const bool redirected = static_cast<bool>(in.source);
    int c = redirected ? in.source() : console_getc();
    if (c < 0 || c > 0xFF) {
        in.eof = true;
        in.source = nullptr;
        if (redirected) note_input(InputKind::STDIN_END);
        return -1;
    }
    if (redirected) note_input(InputKind::STDIN_BYTE, c);
    return c;
}

bool stdin_eof() { return in.eof; }

bool stdin_bytes_ahead() { return static_cast<bool>(in.source) && !in.eof; }

}  // namespace vyx::pc
