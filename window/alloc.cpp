/*
 * Wraps malloc and free with shared counters and a one-shot failure countdown.
 */
#include "window/alloc.h"

#include <cstdlib>

namespace vyx {

namespace {
uint64_t live = 0;
uint64_t requests = 0;
uint64_t injected = 0;
uint64_t fail_in = 0;  // requests left until the armed failure; 0: none armed
}  // namespace

void* w_alloc(size_t bytes) {
    ++requests;
    // Armed with 2, the first request leaves 1 and proceeds; the second fails.
    if (fail_in != 0 && --fail_in == 0) {
        ++injected;
        return nullptr;
    }
    // malloc(0) may return null, which would look like exhaustion.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr) ++live;
    return block;
}

void w_free(void* block) {
    // Null was never counted, so it must not lower live.
    if (block == nullptr) return;
    --live;
    std::free(block);
}

void w_alloc_fail_at(uint64_t n) { fail_in = n; }
uint64_t w_alloc_live() { return live; }
uint64_t w_alloc_requests() { return requests; }
uint64_t w_alloc_injected() { return injected; }

}  // namespace vyx
