// The calls of a ported DOS program (vyx/dos.h), each a thin mapping onto
// the PC's own services: its interrupt dispatch, ports, memory, vector
// table, keyboard BIOS and clock (delay, the library's pit_delay, is in
// video/dos_delay.cpp, beside it).
#define VYX_PREFIXED 1
#include "vyx/dos.h"

#include <cstdio>

#include "pc/crt.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/machine_state.h"

namespace vyx::dos {

namespace {

constexpr uint8_t KEYBOARD_INT = 0x16;
constexpr uint8_t DOS_INT = 0x21;

pc::Regs regs_in(const REGS& in, uint16_t ds, uint16_t es) {
    pc::Regs r;
    r.ax = in.x.ax;
    r.bx = in.x.bx;
    r.cx = in.x.cx;
    r.dx = in.x.dx;
    r.si = in.x.si;
    r.di = in.x.di;
    r.ds = ds;
    r.es = es;
    r.flags = pc::interrupts_enabled() ? pc::Regs::INTERRUPT : 0;
    return r;
}

int regs_out(const pc::Regs& r, REGS& out) {
    out.x.ax = r.ax;
    out.x.bx = r.bx;
    out.x.cx = r.cx;
    out.x.dx = r.dx;
    out.x.si = r.si;
    out.x.di = r.di;
    out.x.cflag = r.carry_flag() ? 1 : 0;
    out.x.flags = r.flags;
    return r.ax;
}

int call(int intno, REGS* in, REGS* out, SREGS* segs) {
    pc::Regs r = regs_in(*in, segs ? segs->ds : pc::PSP_SEGMENT, segs ? segs->es : pc::PSP_SEGMENT);
    pc::int86(static_cast<uint8_t>(intno), r);
    if (segs) {
        segs->ds = r.ds;
        segs->es = r.es;
    }
    return regs_out(r, *out);
}

pc::FarPtr far(unsigned seg, unsigned off) {
    return {static_cast<uint16_t>(seg), static_cast<uint16_t>(off)};
}

// A far address of the PC's memory, or the end of the program: a pointer
// elsewhere names memory no BIOS or DOS service can reach, and a made-up
// address would send the service to other bytes.
pc::FarPtr far_address(const volatile void* p, const char* macro) {
    pc::FarPtr a;
    if (p != nullptr && pc::far_address_of(const_cast<const void*>(p), a)) return a;
    if (p == nullptr) return {0, 0};
    std::fprintf(stderr, "vyx: %s of %p, which is not in the PC's memory (MK_FP or farmalloc give such pointers)\n",
                 macro, const_cast<const void*>(p));
    pc::program_exit(1);
}

}  // namespace

int int86(int intno, REGS* in, REGS* out) { return call(intno, in, out, nullptr); }
int int86x(int intno, REGS* in, REGS* out, SREGS* segs) { return call(intno, in, out, segs); }
int intdos(REGS* in, REGS* out) { return call(DOS_INT, in, out, nullptr); }
int intdosx(REGS* in, REGS* out, SREGS* segs) { return call(DOS_INT, in, out, segs); }

void segread(SREGS* segs) {
    segs->es = segs->cs = segs->ss = segs->ds = pc::PSP_SEGMENT;
}

int inp(unsigned port) { return pc::inp(static_cast<uint16_t>(port)); }
int outp(unsigned port, int value) {
    pc::outp(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
    return value;
}
unsigned inpw(unsigned port) {
    const unsigned lo = pc::inp(static_cast<uint16_t>(port));
    return lo | unsigned(pc::inp(static_cast<uint16_t>(port + 1))) << 8;
}
unsigned outpw(unsigned port, unsigned value) {
    pc::outp(static_cast<uint16_t>(port), static_cast<uint8_t>(value & 0xFF));
    pc::outp(static_cast<uint16_t>(port + 1), static_cast<uint8_t>((value >> 8) & 0xFF));
    return value;
}
unsigned char inportb(int port) { return pc::inp(static_cast<uint16_t>(port)); }
void outportb(int port, unsigned char value) { pc::outp(static_cast<uint16_t>(port), value); }
int inport(int port) { return static_cast<int>(inpw(static_cast<unsigned>(port))); }
void outport(int port, int value) { outpw(static_cast<unsigned>(port), static_cast<unsigned>(value)); }
void disable() { pc::cli(); }
void enable() { pc::sti(); }

void* mk_fp(unsigned seg, unsigned off) {
    pc::ensure_powered();
    return pc::direct_address(far(seg, off));
}
unsigned fp_seg(const volatile void* p) { return far_address(p, "FP_SEG").seg; }
unsigned fp_off(const volatile void* p) { return far_address(p, "FP_OFF").off; }

void* farmalloc(unsigned long bytes) {
    pc::ensure_powered();
    if (bytes > pc::MEMORY_SIZE) return nullptr;
    pc::FarPtr block = pc::far_alloc(bytes);
    if (block.seg == 0 && block.off == 0) return nullptr;
    return pc::direct_address(block);
}
void farfree(void* block) {
    if (block == nullptr) return;
    pc::FarPtr a;
    if (pc::far_address_of(block, a) && a.off == 0) pc::far_free(a);
}

int peek(unsigned seg, unsigned off) { return pc::peekw(far(seg, off)); }
unsigned char peekb(unsigned seg, unsigned off) { return pc::peekb(far(seg, off)); }
void poke(unsigned seg, unsigned off, int value) {
    pc::pokew(far(seg, off), static_cast<uint16_t>(value & 0xFFFF));
}
void pokeb(unsigned seg, unsigned off, unsigned char value) { pc::pokeb(far(seg, off), value); }

FarPtr getvect(int n) { return pc::get_vector(static_cast<uint8_t>(n)); }
void setvect(int n, FarPtr handler) { pc::set_vector(static_cast<uint8_t>(n), handler); }

// Redirected standard input is read first, as the library's keyhit and
// getkey read it (DOS's console input is standard input); then the keyboard.
int kbhit() {
    if (pc::machine().getch_pending >= 0 || pc::stdin_bytes_ahead()) return 1;
    pc::Regs r;
    r.set_ah(0x01);
    pc::int86(KEYBOARD_INT, r);
    return r.zero_flag() ? 0 : 1;
}

int getch() {
    int& pending = pc::machine().getch_pending;
    if (pending >= 0) {
        const int scan = pending;
        pending = -1;
        return scan;
    }
    if (pc::stdin_bytes_ahead()) {
        const int c = pc::stdin_getc();
        if (c >= 0) return c;
    }
    pc::Regs r;
    r.set_ah(0x00);
    pc::int86(KEYBOARD_INT, r);
    // 00h, or E0h with a scan code of the enhanced keyboard's grey keys.
    if (r.al() == 0x00 || (r.al() == 0xE0 && r.ah() != 0)) {
        pending = r.ah();
        return 0;
    }
    return r.al();
}

time_t time(time_t* t) {
    pc::ensure_powered();
    const pc::Config& c = pc::config();
    const uint64_t since_start = (c.start_time_of_day_ns + pc::now_ns()) / pc::NS_PER_SECOND;
    const auto now = static_cast<time_t>(c.start_date_s + static_cast<int64_t>(since_start));
    if (t != nullptr) *t = now;
    return now;
}

}  // namespace vyx::dos
