// The program's own C stdio and iostreams on the PC's standard output. A
// program written for DOS prints with printf, puts, putchar, fputs(...,
// stdout) and std::cout, and under DOS all of it goes to the console: at the
// cursor, in order with the program's direct screen writes, through
// interrupt 29h where con_hook catches it. While the capture is on, the C
// library's `stdout` is a stream of ours that hands every write to the PC's
// standard output at once (it is unbuffered, so the order holds), and
// std::cout writes into a buffer of ours that does the same.
#include <cstdio>
#include <cstring>
#include <streambuf>

#include "pc/devices.h"
#include "pc/machine.h"

// std::cout, where the program has it. Including <iostream> here would set
// up every standard stream and the C++ locale before main, for every
// program, whether it uses them or not (the larger part of a terminal
// program's static set-up). With the GNU C++ library the stream is named
// by a weak reference instead: a program that uses std::cout includes
// <iostream>, which links the stream in and sets it up before main, and
// gets it captured; one that does not pays nothing. Elsewhere <iostream>
// as before.
#if defined(__GLIBCXX__) && defined(__ELF__)
#include <ostream>
#define VYX_WEAK_COUT 1
extern std::ostream vyx_program_cout __asm__("_ZSt4cout") __attribute__((weak));
#else
#include <iostream>
#define VYX_WEAK_COUT 0
#endif

namespace vyx::pc {

namespace {

struct Capture {
    bool on = false;
    FILE* real = nullptr;  // the C library's own stream on file descriptor 1
    FILE* ours = nullptr;  // made once and never closed: a program may hold on to it
    std::streambuf* saved_cout = nullptr;
};
Capture capture;

// While the capture is on, to the PC; after it (a program that kept the
// pointer), to the C library's own stream, as if there had been none.
ssize_t write_out(void*, const char* data, size_t n) {
    if (n == 0) return 0;
    if (capture.on) {
        stdout_write(data, n);
        return static_cast<ssize_t>(n);
    }
    return static_cast<ssize_t>(std::fwrite(data, 1, n, capture.real));
}

// std::cout's characters to the PC's standard output, unbuffered (after the
// capture, for a program that kept the buffer, to the C library's stream).
class PcStdoutBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return write_out(nullptr, &ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= 0) return 0;
        return write_out(nullptr, s, static_cast<size_t>(n));
    }
};

// The program's std::cout, set up if it is not yet; null when the program
// has none.
std::ostream* program_cout() {
#if VYX_WEAK_COUT
    // Linked in, and set up: the storage of a stream not set up yet is
    // still zero, so its first word (where a set-up one keeps its class's
    // table) is looked at as bytes, not as a stream.
    if (&vyx_program_cout == nullptr) return nullptr;
    const void* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(&vyx_program_cout), sizeof table);
    return table != nullptr ? &vyx_program_cout : nullptr;
#else
    return &std::cout;
#endif
}

// Made at the first capture (a stream buffer holds a locale, whose set-up
// is the C++ library's largest).
PcStdoutBuffer& cout_buffer() {
    static PcStdoutBuffer buffer;
    return buffer;
}

}  // namespace

void capture_program_stdout(bool on) {
    if (on == capture.on) return;
    std::ostream* cout = program_cout();
    if (on) {
        // What the program printed before goes out first, where it was going.
        if (cout != nullptr) cout->flush();
        std::fflush(stdout);
        if (capture.ours == nullptr) {
            cookie_io_functions_t io{};
            io.write = write_out;
            capture.ours = fopencookie(nullptr, "w", io);
            if (capture.ours == nullptr) return;
            setvbuf(capture.ours, nullptr, _IONBF, 0);
        }
        if (stdout != capture.ours) capture.real = stdout;
        stdout = capture.ours;
        if (cout != nullptr) capture.saved_cout = cout->rdbuf(&cout_buffer());
        capture.on = true;
        return;
    }
    if (cout != nullptr) cout->flush();
    std::fflush(stdout);
    capture.on = false;
    // Left as they are when the program has put streams of its own there.
    if (stdout == capture.ours) stdout = capture.real;
    if (cout != nullptr && cout->rdbuf() == &cout_buffer()) cout->rdbuf(capture.saved_cout);
}

bool program_stdout_captured() { return capture.on; }

}  // namespace vyx::pc
