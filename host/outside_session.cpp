// A test program (one that includes vyx/testing.h) never powers the PC on by
// the default host: a library call that needs the PC while no
// vyx::testing::Session is on fails the test that made it, with a message
// that names the call, and the run goes on. Which call it was is read from
// the stack: the outermost frame that is a public operation, or that called
// one (a public operation that ends by a tail call leaves no frame of its
// own, but the program's call instruction still names it).
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define VYX_NAMES_CALLS 1
#include <dlfcn.h>
#include <unwind.h>
#endif

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "host/headless.h"
#include "host/public_calls.h"
#include "vyx/headless.h"

namespace vyx::host {

namespace {

#ifdef VYX_NAMES_CALLS
const char* public_name_at(const void* address) {
    if (address == nullptr) return nullptr;
    for (size_t i = 0; i < public_call_count; ++i)
        if (public_calls[i].address == address) return public_calls[i].name;
    return nullptr;
}

// Memory that belongs to a loaded object (program or library), so that its
// code may be read.
bool in_loaded_object(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0;
}

int32_t read_i32(uintptr_t at) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const void*>(at), sizeof v);
    return v;
}

const void* read_pointer(uintptr_t at) {
    const void* v;
    std::memcpy(&v, reinterpret_cast<const void*>(at), sizeof v);
    return v;
}

// Where a jump through a linkage-table entry goes: `jmp *slot(%rip)`, after
// an optional endbr64 and bnd prefix. nullptr when the code is not that.
const void* through_linkage_entry(const void* entry) {
    if (!in_loaded_object(entry)) return nullptr;
    auto at = reinterpret_cast<uintptr_t>(entry);
    const auto* code = reinterpret_cast<const unsigned char*>(at);
    if (code[0] == 0xF3 && code[1] == 0x0F && code[2] == 0x1E && code[3] == 0xFA) at += 4, code += 4;
    if (code[0] == 0xF2) at += 1, code += 1;
    if (code[0] != 0xFF || code[1] != 0x25) return nullptr;
    const uintptr_t slot = at + 6 + static_cast<intptr_t>(read_i32(at + 2));
    return read_pointer(slot);
}

// The public operation that the call instruction ending at `return_address`
// called: `call rel32`, straight or through a linkage-table entry, or
// `call *slot(%rip)`. nullptr for any other call.
const char* called_from(uintptr_t return_address) {
    if (return_address < 6 || !in_loaded_object(reinterpret_cast<const void*>(return_address - 6)))
        return nullptr;
    const auto* code = reinterpret_cast<const unsigned char*>(return_address);
    if (code[-5] == 0xE8) {
        const auto target =
            reinterpret_cast<const void*>(return_address + static_cast<intptr_t>(read_i32(return_address - 4)));
        if (const char* name = public_name_at(target)) return name;
        return public_name_at(through_linkage_entry(target));
    }
    if (code[-6] == 0xFF && code[-5] == 0x15)
        return public_name_at(read_pointer(return_address + static_cast<intptr_t>(read_i32(return_address - 4))));
    return nullptr;
}

_Unwind_Reason_Code look_at_frame(_Unwind_Context* context, void* found) {
    // Frames come from the innermost out. A frame's own function is outside
    // the one its call instruction called.
    auto& name = *static_cast<const char**>(found);
    if (const char* called = called_from(_Unwind_GetIP(context))) name = called;
    if (const char* own = public_name_at(reinterpret_cast<const void*>(_Unwind_GetRegionStart(context))))
        name = own;
    return _URC_NO_REASON;
}
#endif

// What happens to a call outside a session: nullptr throws OutsideSession.
void (*report_outside_session)(const char*) = nullptr;
// The blank PC a reported call ends on, until the end of its test.
std::optional<HeadlessHost> stand_in;

pc::Host& outside_session_host(pc::Config& config) {
    const char* call = outermost_public_call();
    const std::string named = *call != 0 ? std::string(call) + "()" : std::string("a library call");
    std::string message = "vyx: " + named +
                          " was made outside a vyx::testing::Session: a test powers the PC on by a "
                          "Session for the calls it makes (the library's state included)";
    if (report_outside_session == nullptr) throw testing::OutsideSession(message + "; the call did not run");
    message += "; the call ran on a blank headless PC, switched off at the end of the test";
    report_outside_session(message.c_str());
    config = pc::Config{};
    stand_in.emplace();
    return *stand_in;
}

}  // namespace

const char* outermost_public_call() {
    const char* name = "";
#ifdef VYX_NAMES_CALLS
    _Unwind_Backtrace(look_at_frame, &name);
#endif
    return name;
}

}  // namespace vyx::host

namespace vyx::testing {

void check_calls_outside_sessions() { pc::register_outside_session_host(&host::outside_session_host); }

void on_outside_session(void (*report)(const char* message)) { host::report_outside_session = report; }

void end_of_test() {
    if (!host::stand_in || !pc::powered() || &pc::host() != &*host::stand_in) return;
    try {
        pc::power_off();
    } catch (...) {  // the program's exit routines may end by exit (ProgramExit)
    }
}

}  // namespace vyx::testing
