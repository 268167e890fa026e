// The program the terminal tests and the terminal benchmark run in a real
// terminal. It talks to the emulated PC directly (video memory, the BIOS and
// the mouse driver) and reports what it received to a log file.
//
//   terminal_probe screen [bright]  the test pattern in 80 x 25; a key ends it
//   terminal_probe screen40         the test pattern in 40 x 25
//   terminal_probe font8x8          the test pattern with the 8x8 font: 80 x 50 on the
//                                   VGA, 80 x 43 on the EGA
//   terminal_probe bands LOG        the 8x8 font's rows in bands of colour (row r in colour
//                                   1 + r % 7), "HELLO" on row 10, a double line across
//                                   row 30, "Rnn" at column 71 of each row; logs keys
//                                   until q
//   terminal_probe mda              monochrome attributes in mode 7; a key ends it
//   terminal_probe keys LOG N [T]   logs N keystrokes (BIOS words in hex); with T, first
//                                   logs "waiting" and reads no key for T timer ticks
//   terminal_probe mouse LOG        logs pointer cells, presses and releases; a key ends it
//   terminal_probe wait LOG         hides the cursor, logs its pid, then waits for ever; exit
//                                   routines log
//   terminal_probe done             clears the screen, writes "done", ends
//   terminal_probe print            writes two lines to standard output, ends
//   terminal_probe stdin LOG        logs the bytes of standard input up to its end
//   terminal_probe crash            a key makes it abort
//   terminal_probe frames           pattern; key; every cell changed; key; one cell; key
//   terminal_probe runs             runs of repeated cells; key; other runs; key
//   terminal_probe busy             counts on the screen without ever idling; a key ends it
//   terminal_probe stdio [LOG]      C stdio, std::cout, raw write(1) and crt::puts between
//                                   direct screen writes, then inside a con_hook window; a
//                                   key ends it. With LOG, under the headless host: the
//                                   capture is asked for, and the screen goes to LOG
//   terminal_probe retrace LOG N    N waits for vertical retrace (CGA), a counter written
//                                   after each; logs the time they took
//   terminal_probe spam             writes numbered lines to standard output for ever
//   terminal_probe flood LOG MB HOW writes MB MiB of lines to standard output, by crt::puts
//                                   (HOW puts) or raw write(1) (HOW raw), a keyboard check
//                                   every 64 KiB; then logs its peak memory and, for raw,
//                                   the most the held descriptor 1 ever held; ends
//   terminal_probe rawspin LOG WHAT logs its pid, shows "spin!", writes "raw before the end"
//                                   with write(1), then never calls the library again; with
//                                   WHAT crash it then crashes (SIGSEGV) instead
//   terminal_probe spin LOG         logs its pid, shows "spin!", then never calls the library again
//   terminal_probe command LOG CMD  logs its pid, shows "wait!" and runs CMD through the
//                                   command interpreter; exit routines log
//   terminal_probe clockloop LOG S  reads redirected input to its end, then polls keyhit in
//                                   a loop of its own that ends after S seconds of the C
//                                   library's clock; logs how it ended
//   terminal_probe timeofday LOG    logs the PC's time of day in seconds; a key ends it
//   terminal_probe mousekeys LOG N  reads N keys with getkey, the pointer read four times
//                                   with mouse_status before each; logs the keys
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <iostream>

#include "host/screen.h"
#include "pc/crt.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "tests/terminal/pattern.h"
#include "video/delay.h"
#include "vyx.h"
// Only vyx::dos's names, none of the DOS macros.
#define VYX_PREFIXED 1
#include "vyx/dos.h"

extern "C" void probe_c_output(int part);

namespace {

using namespace vyx;

const char* log_path = nullptr;

void log_line(const std::string& text) {
    if (log_path == nullptr) return;
    if (FILE* f = std::fopen(log_path, "a")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

std::string read_text(const char* path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r{};
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

uint16_t read_key() {
    pc::Regs r{};
    r.ax = 0x1000;  // enhanced read: every keystroke as it was stored
    pc::int86(0x16, r);
    return r.ax;
}

bool key_ready() {
    pc::Regs r{};
    r.ax = 0x1100;
    pc::int86(0x16, r);
    return !(r.flags & pc::Regs::ZERO);
}

pc::Regs int33(uint16_t ax, uint16_t bx = 0) {
    pc::Regs r{};
    r.ax = ax;
    r.bx = bx;
    pc::int86(0x33, r);
    return r;
}

int columns() { return pc::peekw(pc::bda::at(pc::bda::COLUMNS)); }
int rows() {
    int r = pc::peekb(pc::bda::at(pc::bda::ROWS_MINUS_1)) + 1;
    return r > 1 ? r : 25;
}
pc::FarPtr cell(int index) {
    return {static_cast<uint16_t>(pc::video_base() >> 4), static_cast<uint16_t>(index * 2)};
}

void draw_pattern(int variant) {
    for (int i = 0; i < rows() * columns(); ++i)
        pc::pokew(cell(i), testing::pattern_cell(i, variant));
}

void cursor_to(int row, int col) { int10(0x0200, 0, 0, static_cast<uint16_t>(row << 8 | col)); }

int run(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "screen";
    if (argc > 2) log_path = argv[2];
    pc::ensure_powered();

    if (mode == "screen" || mode == "screen40" || mode == "font8x8") {
        if (mode == "screen40") int10(0x0001);
        if (mode == "font8x8") int10(0x1112);  // 50 rows on the VGA, 43 on the EGA
        if (argc > 2 && std::strcmp(argv[2], "bright") == 0) int10(0x1003, 0x0000);
        draw_pattern(0);
        cursor_to(5, 10);
        read_key();
        return 0;
    }
    if (mode == "bands") {
        int10(0x1112);             // 50 rows on the VGA, 43 on the EGA
        int10(0x0100, 0, 0x2000);  // no cursor: nothing to follow
        for (int r = 0; r < rows(); ++r) {
            const auto attr = static_cast<uint16_t>((1 + r % 7) << 12 | 0x0F00);
            for (int c = 0; c < columns(); ++c) pc::pokew(cell(r * columns() + c), attr | ' ');
            char label[16];
            std::snprintf(label, sizeof label, "R%02d", r % 100);
            for (int i = 0; label[i] != 0; ++i)
                pc::pokew(cell(r * columns() + 70 + i), static_cast<uint16_t>(attr | label[i]));
        }
        for (int i = 0; i < 5; ++i) pc::pokew(cell(10 * columns() + 10 + i), static_cast<uint16_t>(0x1E00 | "HELLO"[i]));
        for (int c = 0; c < 60; ++c) pc::pokew(cell(30 * columns() + c), 0x4FCD);
        log_line("ready");
        for (;;) {
            const uint16_t k = read_key();
            char word[8];
            std::snprintf(word, sizeof word, "%04X", k);
            log_line(word);
            if ((k & 0xFF) == 'q') return 0;
        }
    }
    if (mode == "mda") {
        int10(0x0007);  // the monochrome mode, on any adapter that has it
        static const uint8_t attrs[] = {0x07, 0x01, 0x09, 0x0F, 0x70, 0x87, 0x00, 0xF0};
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k)
                pc::pokew(cell(i * 4 + k), static_cast<uint16_t>(attrs[i] << 8 | 'M'));
        int10(0x0100, 0, 0x2000);  // hide the cursor
        read_key();
        return 0;
    }
    if (mode == "keys") {
        int count = argc > 3 ? std::atoi(argv[3]) : 1;
        if (argc > 4) {
            log_line("waiting");
            tick_delay(static_cast<uint16_t>(std::atoi(argv[4])));
        }
        for (int i = 0; i < count; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%04X", read_key());
            log_line(text);
        }
        return 0;
    }
    if (mode == "mouse") {
        int33(0x0000);
        int33(0x0001);
        log_line("ready");
        int last_row = -1, last_col = -1;
        while (!key_ready()) {
            pc::Regs pos = int33(0x0003);
            int row = pos.dx / 8 + 1, col = pos.cx / 8 + 1;
            char text[64];
            if (row != last_row || col != last_col) {
                std::snprintf(text, sizeof text, "at %d %d", row, col);
                log_line(text);
                last_row = row;
                last_col = col;
            }
            for (uint16_t b = 0; b < 2; ++b) {
                if (uint16_t n = int33(0x0005, b).bx) {
                    std::snprintf(text, sizeof text, "press %u %u", b, n);
                    log_line(text);
                }
                if (uint16_t n = int33(0x0006, b).bx) {
                    std::snprintf(text, sizeof text, "release %u %u", b, n);
                    log_line(text);
                }
            }
        }
        read_key();
        return 0;
    }
    if (mode == "wait") {
        char text[32];
        std::snprintf(text, sizeof text, "pid %d", static_cast<int>(getpid()));
        crt::atexit([] { log_line("exit routines ran"); });
        for (int i = 0; i < 5; ++i) pc::pokew(cell(i), static_cast<uint16_t>(0x1F00 | "wait!"[i]));
        int10(0x0100, 0, 0x2000);  // the cursor hidden: whoever ends the program shows it again
        log_line(text);
        for (;;) read_key();
    }
    if (mode == "done") {
        crt::puts("before the clear");
        int10(0x0003);
        crt::puts("done");
        crt::exit(0);
    }
    if (mode == "print") {
        crt::puts("hello, file");
        crt::puts("second line");
        return 0;
    }
    if (mode == "stdin") {
        std::string got;
        for (int c; (c = crt::getchar()) != crt::END_OF_FILE;) got += static_cast<char>(c);
        log_line("bytes " + got);
        return 0;
    }
    if (mode == "crash") {
        for (int i = 0; i < 5; ++i) pc::pokew(cell(i), static_cast<uint16_t>(0x4F00 | "crash"[i]));
        read_key();
        std::abort();
    }
    if (mode == "runs") {
        for (int variant = 0; variant < 2; ++variant) {
            for (int i = 0; i < rows() * columns(); ++i)
                pc::pokew(cell(i), testing::runs_cell(i, variant));
            read_key();
        }
        return 0;
    }
    if (mode == "frames") {
        draw_pattern(0);
        read_key();
        draw_pattern(1);
        read_key();
        pc::pokew(cell(0), 0x1E41);
        read_key();
        return 0;
    }
    if (mode == "spam") {
        for (unsigned long n = 0;; ++n) crt::puts(("line " + std::to_string(n)).c_str());
    }
    if (mode == "flood" && argc > 4) {
        const long total = std::atol(argv[3]) << 20;
        const bool raw = std::strcmp(argv[4], "raw") == 0;
        std::string line(1023, 'x');
        long held_most = 0;
        for (long written = 0; written < total; written += 1024) {
            std::string text = std::to_string(written >> 10) + " " + line;
            text.resize(1023);
            if (raw) {
                text += '\n';
                if (::write(1, text.data(), text.size()) < 0) log_line("raw write failed");
                struct stat st {};
                if (fstat(1, &st) == 0 && !isatty(1)) held_most = std::max<long>(held_most, st.st_blocks * 512L);
            } else {
                crt::puts(text.c_str());
            }
            if (written % (64 << 10) == 0) key_ready();
        }
        std::string status = read_text("/proc/self/status");
        size_t at = status.find("VmHWM:");
        log_line("peak " + std::to_string(std::atol(status.c_str() + at + 6)) + " kB");
        if (raw) log_line("held " + std::to_string(held_most >> 10) + " kB");
        return 0;
    }
    if (mode == "rawspin" && argc > 3) {
        char text[32];
        std::snprintf(text, sizeof text, "pid %d", static_cast<int>(getpid()));
        for (int i = 0; i < 5; ++i) pc::pokew(cell(i), static_cast<uint16_t>(0x1F00 | "spin!"[i]));
        pc::host().present();
        const char raw[] = "raw before the end\n";
        if (::write(1, raw, sizeof raw - 1) < 0) log_line("raw write failed");
        log_line(text);
        if (std::strcmp(argv[3], "crash") == 0) raise(SIGSEGV);
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    }
    if (mode == "spin") {
        char text[32];
        std::snprintf(text, sizeof text, "pid %d", static_cast<int>(getpid()));
        for (int i = 0; i < 5; ++i) pc::pokew(cell(i), static_cast<uint16_t>(0x1F00 | "spin!"[i]));
        pc::host().present();
        log_line(text);
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    }
    if (mode == "command" && argc > 3) {
        char text[32];
        std::snprintf(text, sizeof text, "pid %d", static_cast<int>(getpid()));
        crt::atexit([] { log_line("exit routines ran"); });
        for (int i = 0; i < 5; ++i) pc::pokew(cell(i), static_cast<uint16_t>(0x1F00 | "wait!"[i]));
        pc::host().present();
        log_line(text);
        crt::system(argv[3]);
        log_line("command ended");
        return 0;
    }
    if (mode == "stdio") {
        // The order shows on the screen: a direct write between two printf
        // calls lands over the first one's text only if that text came first.
        const bool headless = log_path != nullptr;
        if (headless) {
            pc::stdout_to_console();
            pc::capture_program_stdout(true);
        }
        cursor_to(2, 0);
        probe_c_output(0);                                  // "printf 42" at row 3
        pc::pokew(cell(2 * columns() + 1), 0x0758);         // X over its "r"
        probe_c_output(1);                                  // " more" after it
        probe_c_output(2);                                  // " puts" and a line end
        std::cout << "cout " << 7 << std::endl;            // row 4
        probe_c_output(3);                                  // row 5
        probe_c_output(4);                                  // row 6, the tab expanded
        crt::puts("crt puts");                              // row 7
        const char raw[] = "raw write\n";
        if (::write(1, raw, sizeof raw - 1) < 0) log_line("raw write failed");
        vyx::Window* w = vyx::wframe(10, 30, 16, 60, 7, 1);
        vyx::con_hook();
        probe_c_output(0);
        std::cout << " cout in the window" << std::endl;
        probe_c_output(2);
        vyx::con_unhook();
        if (headless) {
            log_line(host::screen_text());
            return 0;
        }
        read_key();
        vyx::wclose(w);
        return 0;
    }
    if (mode == "retrace" && argc > 3) {
        // N waits for vertical retrace at port 3DAh as the library makes
        // them on a CGA, a counter written after each; logs the time taken.
        const int count = std::atoi(argv[3]);
        const uint64_t start = pc::now_ns();
        for (int n = 0; n < count; ++n) {
            pc::cli();
            while (pc::inp(0x3DA) & 0x08) {
            }
            while (!(pc::inp(0x3DA) & 0x08)) {
            }
            pc::sti();
            char digits[16];
            std::snprintf(digits, sizeof digits, "%05d", n % 100000);
            for (int i = 0; i < 5; ++i) pc::pokew(cell(i), static_cast<uint16_t>(0x0700 | digits[i]));
        }
        char text[64];
        std::snprintf(text, sizeof text, "%d waits in %llu ms", count,
                      static_cast<unsigned long long>((pc::now_ns() - start) / 1'000'000));
        log_line(text);
        return 0;
    }
    if (mode == "busy") {
        // Video memory writes between the polls: the program never goes idle.
        for (uint32_t count = 0; !key_ready(); ++count) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%08X", count);
            for (int i = 0; i < 8; ++i)
                pc::pokew(cell(i), static_cast<uint16_t>(0x0700 | digits[i]));
        }
        read_key();
        return 0;
    }
    if (mode == "clockloop") {
        // A program's own loop: keyhit, and the C library's clock between
        // the calls, until a key or the time is up.
        const int seconds = argc > 3 ? std::atoi(argv[3]) : 1;
        // Redirected input is read to its end first: keyhit would report it.
        if (stdin_redirected())
            while (crt::getchar() != crt::END_OF_FILE) {
            }
        log_line("looping");
        const time_t end = std::time(nullptr) + seconds;
        int source = 0;
        while ((source = keyhit()) == 0)
            if (std::time(nullptr) >= end) break;
        log_line(source == 0 ? "time is up" : "a key");
        return 0;
    }
    if (mode == "directvideo") {
        // A word written into video memory through a far pointer of
        // vyx/dos.h, which no call of the PC sees, then the program's own
        // poll loop until a key: the terminal must show the word.
        // The terminal shows the screen first (a wait of the library), so
        // the word is a change to a screen already drawn.
        auto* screen = static_cast<volatile uint16_t*>(dos::mk_fp(0xB800, 0));
        log_line("drawn");
        tick_delay(4);
        const char word[] = "STORED";
        for (int i = 0; word[i] != 0; ++i) screen[5 * 80 + 10 + i] = static_cast<uint16_t>(0x1F00 | word[i]);
        log_line("stored");
        while (keyhit() == 0) {
        }
        read_key();
        return 0;
    }
    if (mode == "timeofday") {
        // The PC's time of day, in seconds since midnight, and its calendar
        // time as a ported DOS program's time() has it; then a key, or the
        // end of redirected input, ends it.
        char text[64];
        std::snprintf(text, sizeof text, "%ld %lld", crt::time_of_day(),
                      static_cast<long long>(dos::time(nullptr)));
        log_line(text);
        getkey();
        return 0;
    }
    if (mode == "mousekeys") {
        // Keys read with getkey, and the pointer read a few times between
        // them, as a program that tracks the mouse while it reads keys.
        const int count = argc > 3 ? std::atoi(argv[3]) : 1;
        mouse_init();
        std::string keys;
        for (int i = 0; i < count; ++i) {
            int row = 0, col = 0, buttons = 0;
            for (int k = 0; k < 4; ++k) mouse_status(&row, &col, &buttons);
            char text[16];
            std::snprintf(text, sizeof text, "%s%04X", i > 0 ? " " : "", getkey() & 0xFFFF);
            keys += text;
        }
        log_line(keys);
        return 0;
    }
    std::fprintf(stderr, "terminal_probe: unknown mode %s\n", mode.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int status = run(argc, argv);
    vyx::crt::exit(status);
}
