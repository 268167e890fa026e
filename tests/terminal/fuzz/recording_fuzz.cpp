// libFuzzer target for the recording file's reader: any text must be read
// without fault, either refused with a message that names its line or taken
// as a recording that, written out again, reads back to the same recording.
// The message stays short whatever the line holds (a word is quoted cut to
// a few dozen bytes), and shown through the printable helper it holds no
// control byte. `make fuzz` runs it for a few seconds from the seeds in
// seeds/recording.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/printable.h"
#include "pc/record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<vyx::pc::Recording> r = vyx::pc::parse_recording(text, error);
    if (!r) {
        if (error.compare(0, 5, "line ") != 0) std::abort();
        if (error.size() > 400) std::abort();
        for (unsigned char c : vyx::pc::printable(error, 1000))
            if (c < 0x20 || c >= 0x7F) std::abort();
        return 0;
    }
    const std::string written = vyx::pc::format_recording(*r);
    std::string again_error;
    std::optional<vyx::pc::Recording> again = vyx::pc::parse_recording(written, again_error);
    if (!again) std::abort();
    if (again->events != r->events || vyx::pc::format_recording(*again) != written) std::abort();
    return 0;
}
