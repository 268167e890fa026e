// The library's public operations by address and name (made from the public
// headers when the build is configured: host/CMakeLists.txt), so that a call
// found on the stack can be named in a message. An operation the program
// does not link is at address 0 (the table holds weak references only, so it
// pulls nothing into a link).
#pragma once
#include <cstddef>

namespace vyx::host {

struct PublicCall {
    const void* address;
    const char* name;  // the name in the public headers (wopen, crt_puts ...)
};

extern const PublicCall public_calls[];
extern const size_t public_call_count;

// The outermost public operation on the calling thread's stack, that is the
// one the program itself called ("" when none is found: a call through a
// pointer the stack does not show, or a machine whose calls this cannot read).
const char* outermost_public_call();

}  // namespace vyx::host
