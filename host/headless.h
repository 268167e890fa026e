// The headless host: a virtual clock, scripted input delivered at idle
// points or at virtual times, and nothing shown. Tests and scripted runs use
// it; screens are read back through host/screen.h. Its script and clock are
// the public host::Headless (vyx/headless.h); this is the host behind it.
#pragma once
#include <cstdint>
#include <string>

#include "pc/machine.h"
#include "vyx/headless.h"

namespace vyx::host {

class HeadlessHost : public pc::Host, public Headless {
  public:
    // `poll_cost_ns`: virtual time one poll takes.
    explicit HeadlessHost(uint64_t poll_cost_ns = 1000) : Headless(poll_cost_ns) {}

    uint64_t now_ns() override { return now_; }
    void on_poll() override { now_ += poll_cost_; }
    void idle(uint64_t deadline_ns, unsigned waiting) override;
    [[noreturn]] void exit(int status) override;

    // An idle point at which the program's own loop polls with nothing to
    // give it: no step left, nothing polled that changes by itself
    // (pc::WAIT_CAPPED). Input may be ahead that the loop does not take.
    bool own_loop_waits_for_nothing(unsigned waiting) const;
};

// Powers a headless PC on for the lifetime of the object (tests).
class HeadlessPC {
  public:
    explicit HeadlessPC(const pc::Config& config = {}, uint64_t poll_cost_ns = 1000);
    ~HeadlessPC();
    HeadlessPC(const HeadlessPC&) = delete;
    HeadlessPC& operator=(const HeadlessPC&) = delete;
    HeadlessHost& host() { return host_; }
    HeadlessHost* operator->() { return &host_; }

  private:
    HeadlessHost host_;
};

// Which poll kinds a waiting mask names, for messages ("keyboard, mouse").
std::string describe_waiting(unsigned waiting);

}  // namespace vyx::host
