#include "host/headless.h"

#include <algorithm>

#include "host/screen.h"

namespace vyx::host {

void HeadlessHost::exit(int status) { throw pc::ProgramExit{status}; }

void Headless::push_step(uint64_t at_ns, std::string what, std::function<void()> act) {
    steps_.push_back({at_ns, std::move(what), std::move(act)});
}

void HeadlessHost::idle(uint64_t deadline_ns, unsigned waiting) {
    ++idle_points_;
    if (callback_) callback_(*this);
    if (!steps_.empty()) {
        Step& next = steps_.front();
        if (next.at == AT_IDLE || next.at <= deadline_ns) {
            if (next.at != AT_IDLE) now_ = std::max(now_, next.at);
            Step step = std::move(next);
            steps_.pop_front();
            step.act();
            return;
        }
    }
    if (deadline_ns == pc::NEVER) {
        throw ScriptExhausted("the script is used up while the program waits for " +
                              describe_waiting(waiting) + " with no time limit, at virtual time " +
                              std::to_string(now_ / 1'000'000) + " ms; the screen:\n" +
                              screen_text());
    }
    // The program's own loop polls for input that no script will give: it
    // has the patience's worth of virtual time to do something else (its
    // loop may end by the clock), then it is taken for a wait.
    if (own_loop_waits_for_nothing(waiting) && now_ - pc::quiet_since_ns() >= pc::OWN_LOOP_PATIENCE_NS) {
        throw ScriptExhausted("the script is used up while the program's own loop has polled " +
                              describe_waiting(waiting) + " for " +
                              std::to_string(pc::OWN_LOOP_PATIENCE_NS / pc::NS_PER_SECOND) +
                              " s with nothing new, at virtual time " + std::to_string(now_ / 1'000'000) +
                              " ms; the screen:\n" + screen_text());
    }
    now_ = std::max(now_, deadline_ns);
}

bool HeadlessHost::own_loop_waits_for_nothing(unsigned waiting) const {
    return steps_.empty() && (waiting & pc::WAIT_CAPPED);
}

std::string describe_waiting(unsigned waiting) {
    static const std::pair<unsigned, const char*> names[] = {
        {pc::POLL_KEYBOARD, "the keyboard"}, {pc::POLL_MOUSE, "the mouse"},
        {pc::POLL_TICKS, "the tick count"},  {pc::POLL_RETRACE, "the display retrace"},
        {pc::POLL_TIMER, "the timer"},
    };
    std::string out;
    for (auto [bit, name] : names) {
        if (!(waiting & bit)) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out.empty() ? "nothing" : out;
}

HeadlessPC::HeadlessPC(const pc::Config& config, uint64_t poll_cost_ns) : host_(poll_cost_ns) {
    pc::power_on(host_, config);
}

HeadlessPC::~HeadlessPC() {
    // Exit routines may throw ProgramExit through a host exit; a destructor
    // must not let it out.
    try {
        pc::power_off();
    } catch (...) {
    }
}

}  // namespace vyx::host

namespace vyx::testing {

host::Headless& start_headless(const pc::Config& config, uint64_t poll_cost_ns) {
    auto* host = new host::HeadlessHost(poll_cost_ns);
    try {
        pc::power_on(*host, config);
    } catch (...) {
        delete host;
        throw;
    }
    return *host;
}

void end_headless(host::Headless& headless) noexcept {
    // Exit routines may throw ProgramExit through a host exit; it ends here.
    try {
        pc::power_off();
    } catch (...) {
    }
    delete static_cast<host::HeadlessHost*>(&headless);
}

}  // namespace vyx::testing
