// The emulated PC: power, interrupts and vectors, I/O ports, the clock, the
// idle rule, and the small interface through which a host shows it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/stats.h"
#include "vyx/machine.h"

namespace vyx::pc {

// ---------------------------------------------------------------- machine set-up

const char* adapter_name(Adapter a);
// Parses "mda", "cga", "ega", "vga" or "mcga" (any case); false when unknown.
bool parse_adapter(const std::string& name, Adapter& out);

// Adapter, NS_PER_SECOND, NEVER, Config and ProgramExit: vyx/machine.h.

// What the host learns from the PC about how the program is waiting: the
// kinds of poll seen in the current idle run.
enum PollKind : unsigned {
    POLL_KEYBOARD = 1u << 0,  // keyboard BIOS ready test that found nothing
    POLL_MOUSE = 1u << 1,     // mouse driver position, button or counter read
    POLL_TICKS = 1u << 2,     // BIOS tick count read that found the same value
    POLL_RETRACE = 1u << 3,   // CGA status port read
    POLL_TIMER = 1u << 4,     // timer channel 2 count read
};

// What the PC adds to the `waiting` bits about the wait itself (never a
// PollKind of its own).
//   WAIT_OWN_LOOP: the polls came from the program's own loop, not from a
//     wait of the library (getkey, waitkey, the delays). The program may do
//     anything between two polls (read the C library's clock, compute, sleep
//     on its own), so the deadline is at most the next timer tick.
//   WAIT_INPUT_AHEAD: with WAIT_OWN_LOOP, input is there that the program
//     has not taken yet (bytes of a redirected standard input, keys in the
//     BIOS buffer): it is not waiting for input, it looks at something else
//     meanwhile (the mouse) and will take the input later.
//   WAIT_CAPPED: with WAIT_OWN_LOOP, the deadline is that next tick only
//     because the loop is the program's; nothing polled changes by itself
//     before input comes. A host that can never get input (headless, its
//     script used up) sees a program that polls in its own loop for input
//     that is not coming, or that watches a clock the PC cannot see: it lets
//     it go on for OWN_LOOP_PATIENCE_NS with nothing new, then ends it.
constexpr unsigned WAIT_OWN_LOOP = 1u << 8;
constexpr unsigned WAIT_INPUT_AHEAD = 1u << 9;
constexpr unsigned WAIT_CAPPED = 1u << 10;
// How long a host that can never get input lets a program's own poll loop
// go on with nothing new before it takes it for a wait that cannot end.
constexpr uint64_t OWN_LOOP_PATIENCE_NS = 10 * NS_PER_SECOND;

// A host owns time, input and display. Every method but now_ns() has a
// do-nothing default.
class Host {
  public:
    virtual ~Host() = default;
    // Time since power-on, in nanoseconds; never goes back.
    virtual uint64_t now_ns() = 0;
    // Called at every poll (headless: charges the poll's cost in virtual time;
    // terminal: flushes the screen when a frame is due, reads input).
    virtual void on_poll() {}
    // The program is idle: it keeps polling for `waiting` (PollKind bits, and
    // the WAIT_ bits above) and nothing else. `deadline_ns` is the earliest
    // time at which one of those polls gives a new answer by itself (NEVER
    // only inside a wait of the library when only input can change it, and
    // no input is ahead). Return at that time at the latest, or as soon as
    // input has been delivered to the PC.
    virtual void idle(uint64_t deadline_ns, unsigned waiting) = 0;
    // A long loop that reaches no poll (redirected input that never pauses,
    // a command's output, a large listing or file) calls this often, so that
    // the host still sees signals, its own input and a lost terminal. The
    // host looks no oftener than it needs to (the terminal host: once a frame)
    // and may end the program from here. Costs no virtual time.
    virtual void look() {}
    // A good moment to show the screen.
    virtual void present() {}
    // Power-on has installed every service: the host attaches the program's
    // standard streams and its devices here.
    virtual void powered_on() {}
    // The program ends with `status` after its exit routines have run. Must
    // not return (the headless host throws ProgramExit).
    [[noreturn]] virtual void exit(int status);
    // Power-off: the host lets go of whatever it holds (the terminal).
    virtual void shutdown() {}
};

// Powers the PC on with the given host: clears memory, installs the BIOS,
// the mouse driver (when configured) and DOS, sets the start mode.
void power_on(Host& host, const Config& config);
// Powers on with the host and settings the environment chooses, when not on.
[[gnu::cold]] void ensure_powered();
// Runs the exit routines registered with at_exit (last first), then lets the
// host shut down. Safe to call when off.
void power_off();
bool powered();
Host& host();
const Config& config();

// The PC's one way up to the host layer: the host for a program that simply
// uses the library (ensure_powered) is made by a factory that the host layer
// registers (host/default_host.cpp: terminal, window or headless host by the
// settings, which it also reads into `config`). The PC itself links no host;
// a program that powers on with a host of its own needs none registered.
using HostFactory = Host& (*)(Config& config);
void register_default_host(HostFactory factory);
// A test program (vyx/testing.h) powers the PC on through its sessions only:
// a call that needs the PC while none is on goes to this factory instead of
// the default host's (host/outside_session.cpp reports the call; it throws,
// or gives a blank headless PC for the call to end on). nullptr: the
// default host, as in any other program.
void register_outside_session_host(HostFactory factory);

// ---------------------------------------------------------------- interrupts

using Handler = void (*)(Regs&);

// Gives a handler a far address of its own in the ROM area, so it can be
// stored in the interrupt vector table and called through it.
FarPtr install_handler(Handler h);
// The vector table at 0000:0000, four bytes per interrupt.
FarPtr get_vector(uint8_t n);
void set_vector(uint8_t n, FarPtr handler);
// Calls the handler at `address` as a far call with the flags pushed, as an
// interrupt does; an address with no handler behaves as a bare IRET.
void call_far(FarPtr address, Regs& r);
// Software interrupt `n` through the vector table. Counted by interrupt and AH.
void int86(uint8_t n, Regs& r);
// Interrupt 10h function 0Fh, read video mode, made with AH 0Fh and every
// other register 0: the answer's AH (columns), AL (mode) and BH (displayed
// page), with the same effect and count as that int86(0x10, r). While the
// vector is the video BIOS's own the answer is read from its data without
// the call through the vector table; a handler a program has put on the
// vector is called. (In line, at the end.)
struct VideoMode {
    uint8_t columns;
    uint8_t mode;
    uint8_t page;
};
inline VideoMode read_video_mode();

// ---------------------------------------------------------------- ports

using PortIn = uint8_t (*)(uint16_t port);
using PortOut = void (*)(uint16_t port, uint8_t value);
void register_port(uint16_t port, PortIn in, PortOut out);
uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);
void cli();
void sti();
bool interrupts_enabled();

// ---------------------------------------------------------------- clock and idle

// Time since power-on (the host's clock).
uint64_t now_ns();
// Time of day, in nanoseconds since midnight, wrapping every 24 hours.
uint64_t time_of_day_ns();

// Every poll calls this: `kind` is a PollKind, `changed` whether the poll's
// answer differs from what the program saw before (a key found, a new tick).
// A run of unchanged polls with no other activity in between is the program
// idling; the PC then asks the host to wait (Host::idle) until `deadline`,
// which the service that polled provides through next_event().
void poll(PollKind kind, bool changed);
// Anything that changes the machine's state (a video memory write, a BIOS
// call with an effect) ends the idle run.
void activity();
// Each polled service registers how to find the next moment its answer
// changes by itself, given the current time.
using NextEvent = uint64_t (*)(uint64_t now_ns);
void set_next_event(PollKind kind, NextEvent fn);

// The library's own waits (getkey, waitkey, tick_delay, pit_delay) hold one
// of these while they poll: between their polls nothing but the library
// runs, so an idle point inside one may last until the answer can change
// (the demonstration at its command bar costs no CPU). Polls outside any are
// the program's own (WAIT_OWN_LOOP). Nests; kept across power cycles.
class LibraryWait {
  public:
    LibraryWait();
    ~LibraryWait();
    LibraryWait(const LibraryWait&) = delete;
    LibraryWait& operator=(const LibraryWait&) = delete;
};
bool in_library_wait();

// The time of the first idle point since the program last did anything (a
// poll with a new answer, a write, a call with an effect): how long it has
// been polling with nothing new. A host that cannot wait for input forever
// uses it to tell a program that polls in its own loop from one that is done.
uint64_t quiet_since_ns();

// An observer of idle points, for tools that look at the screen or type at
// them whatever the host (screenshots, scripted tours). Called at each idle
// point before the host waits, with what the program waits for; it may
// bring `deadline_ns` forward. Returning true means it gave the PC input, so
// the host does not wait this time. Kept across power cycles; null removes it.
using IdleObserver = bool (*)(uint64_t& deadline_ns, unsigned waiting);
void set_idle_observer(IdleObserver fn);

// ---------------------------------------------------------------- video memory map

// Maps the adapter's video memory of `size` bytes at `linear_base` (B0000h
// or B8000h); any other address in A0000h-BFFFFh is unmapped.
void map_video(uint32_t linear_base, uint32_t size);
uint32_t video_base();
uint32_t video_size();
// The video memory itself, for the host's display.
const uint8_t* video_memory();
// Increases whenever video memory or the cursor changes; the host compares it.
uint64_t video_generation();
void touch_video();

// ---------------------------------------------------------------- statistics

// Stats and machine_stats: pc/stats.h.
Stats& stats();
void reset_stats();

// ---------------------------------------------------------------- what the program works on

// Where on the screen the program works (its top window), for a host that
// shows only part of the screen: 1-based rows and columns, edges included.
// The window layer says how to find it; false when there is nothing.
using WorkArea = bool (*)(int& top, int& left, int& bottom, int& right);
void set_work_area(WorkArea fn);
bool work_area(int& top, int& left, int& bottom, int& right);

// ---------------------------------------------------------------- the program's runtime

// Exit routines of the program (the C runtime's atexit list), run by
// program_exit and power_off, last registered first.
int at_exit(void (*fn)());
[[noreturn]] void program_exit(int status);

}  // namespace vyx::pc

namespace vyx::pc {

// ---------------------------------------------------------------- the mode query in line

// What the mode query's short way knows of the video BIOS the machine has
// installed: the far address where interrupt 10h enters it, as the vector
// table's four bytes hold it (offset in the low word), and the bit of the
// data area's EGA information byte its answer carries in AL (80h, "memory
// kept at the last mode set", with an EGA BIOS; 0 without).
struct VideoBiosEntry {
    uint32_t vector = 0;
    uint8_t kept_memory_bit = 0;
};
extern VideoBiosEntry video_bios_entry;

// The video BIOS's answer to function 0Fh, from its data area.
inline VideoMode bios_mode_answer() {
    const uint8_t* data = machine_ram.data() + bda::SEGMENT * 16;
    return {data[bda::COLUMNS],  // the low byte of the columns word
            static_cast<uint8_t>(data[bda::VIDEO_MODE] |
                                 (data[bda::EGA_INFO] & video_bios_entry.kept_memory_bit)),
            data[bda::ACTIVE_PAGE]};
}

// The long way: the machine off (powered on first), or a vector that is not
// the BIOS's own (the call goes through it, as int86 makes it).
[[gnu::cold]] VideoMode read_video_mode_any();

// Whether the mode query takes the short way now: the machine is on and
// interrupt 10h is the video BIOS's own.
inline bool video_mode_in_line() {
    if (!machine_on) return false;
    const uint8_t* vectors = machine_ram.data();
    const uint32_t vector = uint32_t{vectors[0x40]} | uint32_t{vectors[0x41]} << 8 |
                            uint32_t{vectors[0x42]} << 16 | uint32_t{vectors[0x43]} << 24;
    return vector == video_bios_entry.vector;
}
// The short way itself, when video_mode_in_line(): counted as the call.
inline VideoMode read_video_mode_in_line() {
    ++machine_stats.int86_calls[0x10][0x0F];
    return bios_mode_answer();
}

inline VideoMode read_video_mode() {
    if (video_mode_in_line()) [[likely]]
        return read_video_mode_in_line();
    return read_video_mode_any();
}

// Conventional memory for buffers that a BIOS or driver service reaches
// through a far address (ES:DX): paragraph-aligned blocks from a small heap.
// Returns {0, 0} when no block of that size is free.
FarPtr far_alloc(size_t bytes);
void far_free(FarPtr block);
}  // namespace vyx::pc

