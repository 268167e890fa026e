// The register block passed to and from an interrupt service.
#pragma once
#include <cstdint>


namespace vyx::pc {

// The 8086 registers a BIOS, DOS or driver service reads and writes.
// Byte halves are reached through the accessors (al()/set_al() and so on).
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    uint16_t flags = 0;

    static constexpr uint16_t CARRY = 0x0001;
    static constexpr uint16_t ZERO = 0x0040;
    static constexpr uint16_t INTERRUPT = 0x0200;

    uint8_t al() const { return lo(ax); }
    uint8_t ah() const { return hi(ax); }
    uint8_t bl() const { return lo(bx); }
    uint8_t bh() const { return hi(bx); }
    uint8_t cl() const { return lo(cx); }
    uint8_t ch() const { return hi(cx); }
    uint8_t dl() const { return lo(dx); }
    uint8_t dh() const { return hi(dx); }

    void set_al(uint8_t v) { set_lo(ax, v); }
    void set_ah(uint8_t v) { set_hi(ax, v); }
    void set_bl(uint8_t v) { set_lo(bx, v); }
    void set_bh(uint8_t v) { set_hi(bx, v); }
    void set_cl(uint8_t v) { set_lo(cx, v); }
    void set_ch(uint8_t v) { set_hi(cx, v); }
    void set_dl(uint8_t v) { set_lo(dx, v); }
    void set_dh(uint8_t v) { set_hi(dx, v); }

    bool zero_flag() const { return (flags & ZERO) != 0; }
    bool carry_flag() const { return (flags & CARRY) != 0; }
    void set_flag(uint16_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

  private:
    static uint8_t lo(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
    static uint8_t hi(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
    static void set_lo(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0xFF00) | v); }
    static void set_hi(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }
};

}  // namespace vyx::pc

