// The window manager's one allocation point. Every heap block it owns (a
// window record, its saved_under and its saved_self buffer) comes from
// w_alloc and goes back through w_free, so a test can make the n-th request
// fail and follow every "memory exhausted" path, and can see that nothing
// stays allocated afterwards.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vyx {

// A block of `bytes` bytes, or null when the heap (or an injected failure)
// says no. Never throws.
void* w_alloc(size_t bytes);
// Gives a block back; null is ignored.
void w_free(void* block);

// ---------------------------------------------------------------- test hooks
// The n-th request from now fails (1: the next one); 0 cancels. One failure
// per arming; the counter runs on every request.
void w_alloc_fail_at(uint64_t n);
// Blocks handed out and not yet given back.
uint64_t w_alloc_live();
// Requests made since the program started, failed ones included.
uint64_t w_alloc_requests();
// Injected failures that have happened.
uint64_t w_alloc_injected();

}  // namespace vyx
