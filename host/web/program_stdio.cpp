// The program's own C stdio and iostreams on the PC's standard output, in a
// page. The C library here cannot have its `stdout` replaced by a stream of
// ours, so the capture is one level down: the page's standard output device
// (vyx_page.js) hands each byte written to file descriptor 1 back to the
// program while the capture is on, and `stdout` is unbuffered meanwhile, so
// printf, puts, putchar and std::cout land on the console at the cursor, in
// order with direct screen writes, as a DOS program's do. Off, they go to
// the page's own output below the picture.
#include <emscripten.h>

#include <cstdio>
#include <iostream>

#include "pc/devices.h"

namespace vyx::host {
extern bool in_page_call;
}

namespace vyx::pc {

namespace {
bool captured = false;
}  // namespace

EM_JS(void, vyx_page_capture, (int on), { Module.vyxPage.capture = !!on; });

void capture_program_stdout(bool on) {
    if (on == captured) return;
    std::cout.flush();
    std::fflush(stdout);
    if (on) setvbuf(stdout, nullptr, _IONBF, 0);
    captured = on;
    vyx_page_capture(on ? 1 : 0);
}

bool program_stdout_captured() { return captured; }

}  // namespace vyx::pc

// A byte the program wrote to file descriptor 1 while the capture is on.
extern "C" EMSCRIPTEN_KEEPALIVE void vyx_web_stdout_byte(int byte) {
    const bool outer = vyx::host::in_page_call;
    vyx::host::in_page_call = true;
    const char c = static_cast<char>(byte);
    vyx::pc::stdout_write(&c, 1);
    vyx::host::in_page_call = outer;
}
