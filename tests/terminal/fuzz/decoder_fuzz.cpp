// libFuzzer target for the terminal input decoder: any bytes, cut into reads
// at any times, must decode without fault, leave nothing pending once the
// Esc timeout has passed, and give only well-formed events. `make fuzz` runs
// it for a few seconds from the seeds in seeds/decoder (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace {

int latin_to_cp437(char32_t c) { return c >= 0xA0 && c <= 0xFF ? static_cast<int>(c) : -1; }

void check(const vyx::host::TermEvent& e) {
    using Kind = vyx::host::TermEvent::Kind;
    if (e.kind == Kind::MOUSE && (e.row < 0 || e.col < 0 || e.button < -1 || e.button > 3))
        std::abort();
    if (e.kind == Kind::KEY && e.bios == 0) std::abort();
    if (e.kind == Kind::REPLY && e.bios == ']' && (e.row < 0 || e.row > 999 || e.col < -1 || e.col > 0xFFFFFF))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    vyx::host::KeyDecoder::Options options;
    options.utf8 = data[0] & 1;
    options.erase = (data[0] & 2) ? 0x08 : 0x7F;
    options.to_cp437 = (data[0] & 4) ? latin_to_cp437 : nullptr;
    vyx::host::KeyDecoder decoder(options);
    // With the terminal's colours asked for, Esc ] may start an answer.
    decoder.expect_colour_answers(data[0] & 8);
    std::vector<vyx::host::TermEvent> out;

    // Each read: a length byte (low 4 bits) and a pause byte, then the bytes.
    uint64_t now = 0;
    size_t i = 1;
    while (i + 2 <= size) {
        size_t length = data[i] & 0x0F;
        now += static_cast<uint64_t>(data[i + 1]) * 1'000'000;
        i += 2;
        if (length > size - i) length = size - i;
        decoder.expire(now, out);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now, out);
        i += length;
    }
    decoder.expire(now + vyx::host::KeyDecoder::ESC_TIMEOUT_NS, out);
    if (decoder.pending()) std::abort();
    for (const auto& e : out) check(e);
    return 0;
}
