#include "pc/machine.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include "pc/devices.h"
#include "pc/machine_state.h"
#include "pc/record_hooks.h"
#include "pc/services.h"

namespace vyx::pc {

// Zero-initialised storage, each on whole pages of its own (see
// clear_untouched).
alignas(4096) std::array<uint8_t, MEMORY_SIZE> machine_ram;
alignas(4096) std::array<PortIn, 0x10000> machine_port_in;
alignas(4096) std::array<PortOut, 0x10000> machine_port_out;
alignas(4096) Stats machine_stats;
bool machine_on = false;
MachineVideo machine_video;
bool machine_active = false;
Machine the_machine;

namespace {

bool exit_hook_registered = false;

constexpr size_t PAGE = 4096;

// Zeroes the bytes, page by page, writing only pages that hold something.
void clear_by_page(unsigned char* bytes, size_t size) {
    static const unsigned char zeros[PAGE] = {};
    for (size_t at = 0; at < size; at += PAGE) {
        const size_t n = std::min(PAGE, size - at);
        if (std::memcmp(bytes + at, zeros, n) != 0) std::memset(bytes + at, 0, n);
    }
}

// Zeroes the machine's storage without bringing into memory a page that was
// never used (its 2.5 MiB of memory, port tables and counters are mostly
// never used by a session). The whole pages go back to the kernel, which
// gives zero pages on their next use: the storage is zero-initialised static
// storage on pages of its own, which the loader maps as anonymous memory
// (never file-backed, where the kernel would give the file's bytes back).
// Only the partial pages at either end, or everything where the kernel
// cannot do this, are read and cleared page by page; reading every page
// would fault each one in, a few hundred faults at each power-on.
void clear_untouched(void* data, size_t size) {
    auto* bytes = static_cast<unsigned char*>(data);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const auto at = reinterpret_cast<uintptr_t>(bytes);
    const uintptr_t first = (at + PAGE - 1) & ~uintptr_t{PAGE - 1};
    const uintptr_t end = (at + size) & ~uintptr_t{PAGE - 1};
    if (end > first && madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) == 0) {
        clear_by_page(bytes, first - at);
        clear_by_page(reinterpret_cast<unsigned char*>(end), at + size - end);
        return;
    }
#endif
    clear_by_page(bytes, size);
}

// Handlers live at F000:0100, F000:0104, ...: each address holds an IRET.
constexpr uint16_t HANDLER_SEGMENT = 0xF000;
constexpr uint16_t HANDLER_BASE = 0x0100;
constexpr uint16_t HANDLER_STRIDE = 4;
constexpr uint8_t IRET = 0xCF;

int kind_index(PollKind kind) { return std::countr_zero(static_cast<unsigned>(kind)); }

void power_off_at_process_exit() { power_off(); }

}  // namespace

// ---------------------------------------------------------------- set-up

const char* adapter_name(Adapter a) {
    switch (a) {
        case Adapter::MDA: return "mda";
        case Adapter::CGA: return "cga";
        case Adapter::EGA: return "ega";
        case Adapter::VGA: return "vga";
        case Adapter::MCGA: return "mcga";
    }
    return "?";
}

bool parse_adapter(const std::string& name, Adapter& out) {
    std::string n;
    for (char c : name) n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (Adapter a : {Adapter::MDA, Adapter::CGA, Adapter::EGA, Adapter::VGA, Adapter::MCGA}) {
        if (n == adapter_name(a)) {
            out = a;
            return true;
        }
    }
    return false;
}

void Host::exit(int status) { std::exit(status); }

void power_on(Host& host, const Config& config) {
    if (the_machine.on) power_off();
    Machine& m = the_machine;
    clear_untouched(m.ram.data(), sizeof m.ram);
    clear_untouched(m.port_in.data(), sizeof m.port_in);
    clear_untouched(m.port_out.data(), sizeof m.port_out);
    m.vram.clear();
    machine_video.memory = m.vram.data();
    m.video_size = 0;
    m.video_dirty = false;
    m.video_generation = 1;
    m.direct_video = false;
    m.video_shadow.clear();
    m.handlers.clear();
    m.interrupts = true;
    m.active = false;
    m.idle_run = 0;
    m.idle_kinds = 0;
    m.progressed = true;
    m.quiet_since_ns = 0;
    m.next_event.fill(nullptr);
    m.tick_read_hook = nullptr;
    m.getch_pending = -1;
    m.exit_routines.clear();
    reset_far_heap();
    m.host = &host;
    m.config = config;
    m.on = true;

    install_timer();
    install_keyboard_bios();
    install_video_bios();
    if (config.mouse) install_mouse_driver();
    install_dos_streams();
    install_dos();
    host.powered_on();
    session_powered_on();
    reset_stats();
}

namespace {

HostFactory default_host_factory = nullptr;
HostFactory outside_session_factory = nullptr;

}  // namespace

void register_default_host(HostFactory factory) { default_host_factory = factory; }
void register_outside_session_host(HostFactory factory) { outside_session_factory = factory; }

void ensure_powered() {
    if (the_machine.on) return;
    if (outside_session_factory != nullptr) {
        // May throw (the call then does not run); the PC stays off.
        Config config;
        Host& h = outside_session_factory(config);
        power_on(h, config);
        return;
    }
    if (default_host_factory == nullptr) {
        std::fprintf(stderr, "vyx: the program powers the PC on, but it was linked without a host\n");
        std::abort();
    }
    static Config config;
    Host& h = default_host_factory(config);
    power_on(h, config);
    if (!exit_hook_registered) {
        exit_hook_registered = true;
        std::atexit(power_off_at_process_exit);
    }
}

void power_off() {
    Machine& m = the_machine;
    if (!m.on) return;
    session_powered_off();
    // Exit routines may register more routines or use the machine; run them
    // one at a time from the end.
    while (!m.exit_routines.empty()) {
        void (*fn)() = m.exit_routines.back();
        m.exit_routines.pop_back();
        fn();
    }
    m.host->present();
    capture_program_stdout(false);
    m.host->shutdown();
    m.on = false;
    m.host = nullptr;
}

bool powered() { return the_machine.on; }
Host& host() { return *machine().host; }
const Config& config() { return machine().config; }

// ---------------------------------------------------------------- interrupts

FarPtr install_handler(Handler h) {
    Machine& m = machine();
    m.handlers.push_back(h);
    FarPtr at{HANDLER_SEGMENT,
              static_cast<uint16_t>(HANDLER_BASE + (m.handlers.size() - 1) * HANDLER_STRIDE)};
    m.ram[at.linear()] = IRET;
    return at;
}

FarPtr get_vector(uint8_t n) {
    FarPtr slot{0, static_cast<uint16_t>(n * 4)};
    return {peekw(slot + 2), peekw(slot)};
}

void set_vector(uint8_t n, FarPtr handler) {
    FarPtr slot{0, static_cast<uint16_t>(n * 4)};
    pokew(slot, handler.off);
    pokew(slot + 2, handler.seg);
}

void call_far(FarPtr address, Regs& r) {
    Machine& m = machine();
    if (address.seg != HANDLER_SEGMENT || address.off < HANDLER_BASE) return;
    unsigned index = (address.off - HANDLER_BASE) / HANDLER_STRIDE;
    if ((address.off - HANDLER_BASE) % HANDLER_STRIDE != 0 || index >= m.handlers.size()) return;
    // The handler runs with interrupts off, as after INT; IRET restores them.
    bool saved = m.interrupts;
    m.handlers[index](r);
    m.interrupts = saved;
}

void int86(uint8_t n, Regs& r) {
    Machine& m = machine();
    ++m.stats.int86_calls[n][r.ah()];
    call_far(get_vector(n), r);
}

// ---------------------------------------------------------------- ports

void register_port(uint16_t port, PortIn in, PortOut out) {
    Machine& m = machine();
    m.port_in[port] = in;
    m.port_out[port] = out;
}

uint8_t inp(uint16_t port) {
    Machine& m = machine();
    return m.port_in[port] ? m.port_in[port](port) : 0xFF;
}

void outp(uint16_t port, uint8_t value) {
    Machine& m = machine();
    ++m.stats.port_writes[port];
    m.active = true;
    if (m.port_out[port]) m.port_out[port](port, value);
}

void cli() { machine().interrupts = false; }
void sti() { machine().interrupts = true; }
bool interrupts_enabled() { return machine().interrupts; }

// ---------------------------------------------------------------- clock and idle

namespace {
// Outside the machine's state, which power-on resets.
IdleObserver idle_observer = nullptr;
}  // namespace

uint64_t now_ns() { return machine().host->now_ns(); }

uint64_t time_of_day_ns() {
    constexpr uint64_t DAY = 24ull * 3600 * NS_PER_SECOND;
    Machine& m = machine();
    return (m.config.start_time_of_day_ns + m.host->now_ns()) % DAY;
}

namespace {

unsigned library_waits = 0;

// Input the program has not taken yet, which it can take at its next look.
bool input_ahead() { return stdin_bytes_ahead() || keys_waiting() > 0; }

// The idle rule. A run of polls with no new answer and nothing else between
// them is the program idling, and the host may wait instead of letting it
// spin. How long depends on who polls:
//   - inside a wait of the library (getkey, waitkey, the delays) only the
//     library runs between polls: the wait lasts until a polled answer
//     changes by itself (the next tick, say) or input comes; for getkey that
//     may be for ever, at no CPU;
//   - the program's own loop (keyhit, mouse_status, a BIOS key test) may do
//     anything between its polls that the PC cannot see (the C library's
//     clock, computation, a sleep of its own): the wait ends at the next
//     timer tick at the latest, so such a loop goes on as under DOS;
//   - while input is there that the program's loop has not taken
//     (redirected bytes, keys in the BIOS buffer), it is not waiting for
//     input at all: a poll of something else (the mouse) is never taken for
//     a wait that cannot end.
void poll_idle_rule(Machine& m, PollKind kind, bool changed) {
    if (changed || m.active) {
        m.active = false;
        m.idle_run = 0;
        m.idle_kinds = 0;
        m.progressed = true;
        if (changed) return;
    }
    m.idle_kinds |= kind;
    if (++m.idle_run < IDLE_THRESHOLD) return;

    uint64_t now = m.host->now_ns();
    if (m.progressed) {
        m.progressed = false;
        m.quiet_since_ns = now;
    }
    // A replayed event is input on its way: the wait ends when it is due.
    uint64_t deadline = session_next_input_ns(m.idle_kinds);
    for (unsigned kinds = m.idle_kinds; kinds != 0; kinds &= kinds - 1) {
        auto k = static_cast<PollKind>(kinds & (~kinds + 1));
        if (NextEvent next = m.next_event[kind_index(k)]) deadline = std::min(deadline, next(now));
    }
    unsigned waiting = m.idle_kinds;
    // Inside a wait of the library, input ahead is what it waits for (it
    // never idles then) or input it cannot take (bytes of a redirected
    // standard input for the BIOS's key wait).
    if (library_waits == 0) {
        waiting |= WAIT_OWN_LOOP;
        if (input_ahead()) waiting |= WAIT_INPUT_AHEAD;
    }
    if (waiting & WAIT_OWN_LOOP) {
        if (NextEvent tick = m.next_event[kind_index(POLL_TICKS)]) {
            if (deadline == NEVER) waiting |= WAIT_CAPPED;
            deadline = std::min(deadline, tick(now));
        }
    }
    ++m.stats.idle_waits;
    m.idle_run = 0;
    m.idle_kinds = 0;
    if (m.video_dirty) touch_video();
    session_before_idle(waiting);
    if (idle_observer != nullptr && idle_observer(deadline, waiting)) return;
    m.host->idle(deadline, waiting);
}

}  // namespace

LibraryWait::LibraryWait() { ++library_waits; }
LibraryWait::~LibraryWait() { --library_waits; }
bool in_library_wait() { return library_waits != 0; }

uint64_t quiet_since_ns() { return machine().quiet_since_ns; }

void poll(PollKind kind, bool changed) {
    Machine& m = machine();
    ++m.stats.polls;
    // Counted first: input the host delivers in on_poll reaches the PC
    // during this poll.
    session_poll_started();
    sync_direct_video(m);
    m.host->on_poll();
    poll_idle_rule(m, kind, changed);
    // Replayed input arrives where a host delivers it: at the end of the
    // poll, after the wait that ends at its time.
    session_after_poll();
}

void set_idle_observer(IdleObserver fn) { idle_observer = fn; }

void activity() { the_machine.active = true; }

void set_next_event(PollKind kind, NextEvent fn) { machine().next_event[kind_index(kind)] = fn; }

// ---------------------------------------------------------------- video memory map

void map_video(uint32_t linear_base, uint32_t size) {
    Machine& m = machine();
    m.video_base = linear_base;
    m.video_size = size;
    // Room for the largest text memory from the start: a program's direct
    // pointers (vyx/dos.h) stay valid across mode changes.
    constexpr size_t LARGEST = 0x20000;
    if (m.vram.capacity() < LARGEST) m.vram.reserve(LARGEST);
    if (m.vram.size() < size) m.vram.resize(size, 0);
    machine_video.memory = m.vram.data();
    touch_video();
}

uint32_t video_base() { return machine().video_base; }
uint32_t video_size() { return machine().video_size; }
const uint8_t* video_memory() { return machine().vram.data(); }

uint64_t video_generation() {
    Machine& m = machine();
    sync_direct_video(m);
    if (m.video_dirty) touch_video();
    return m.video_generation;
}

void touch_video() {
    Machine& m = machine();
    m.video_dirty = false;
    ++m.video_generation;
    m.active = true;
}

// ---------------------------------------------------------------- statistics

Stats& stats() { return machine().stats; }
void reset_stats() {
    static_assert(std::is_trivially_copyable_v<Stats>);
    clear_untouched(&machine().stats, sizeof(Stats));
}

// ---------------------------------------------------------------- runtime

int at_exit(void (*fn)()) {
    machine().exit_routines.push_back(fn);
    return 0;
}

void program_exit(int status) {
    Machine& m = machine();
    Host* h = m.host;
    session_exit(status);
    power_off();
    h->exit(status);
    std::abort();  // a host's exit does not return
}

void set_tick_read_hook(void (*hook)()) { machine().tick_read_hook = hook; }

}  // namespace vyx::pc

namespace vyx::pc {

namespace {
// A first-fit list of blocks in 2000h:0000-8FFFh:FFFF, in paragraphs.
constexpr uint32_t HEAP_FIRST = 0x2000, HEAP_END = 0x9000;
struct Block {
    uint32_t seg, paragraphs;
};
std::vector<Block>& heap_blocks() {
    static std::vector<Block> blocks;
    return blocks;
}
}  // namespace

void reset_far_heap() { heap_blocks().clear(); }

FarPtr far_alloc(size_t bytes) {
    uint32_t need = static_cast<uint32_t>((bytes + 15) / 16);
    if (need == 0) need = 1;
    auto& blocks = heap_blocks();
    uint32_t at = HEAP_FIRST;
    size_t i = 0;
    for (; i < blocks.size(); ++i) {
        if (blocks[i].seg - at >= need) break;
        at = blocks[i].seg + blocks[i].paragraphs;
    }
    if (at + need > HEAP_END) return {0, 0};
    blocks.insert(blocks.begin() + static_cast<long>(i), Block{at, need});
    return {static_cast<uint16_t>(at), 0};
}

void far_free(FarPtr block) {
    auto& blocks = heap_blocks();
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        if (it->seg == block.seg) {
            blocks.erase(it);
            return;
        }
    }
}

namespace {
WorkArea work_area_fn = nullptr;
}  // namespace

void set_work_area(WorkArea fn) { work_area_fn = fn; }

bool work_area(int& top, int& left, int& bottom, int& right) {
    return work_area_fn != nullptr && work_area_fn(top, left, bottom, right);
}

}  // namespace vyx::pc
