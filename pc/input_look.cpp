#include "pc/input_look.h"

#include <cstdint>

#include "pc/machine_state.h"

namespace vyx::pc {

namespace {
struct Look {
    unsigned parts = 0;      // what the look under way has asked
    uint64_t polls = ~0ull;  // the machine's poll count right after the look's poll
};
Look look;
}  // namespace

void input_look(PollKind kind, unsigned part, bool found) {
    bool same_look = stats().polls == look.polls && !(look.parts & part);
    if (same_look && !found) {
        // Not a poll of its own, but the idle run is waiting for this too.
        look.parts |= part;
        machine().idle_kinds |= kind;
        return;
    }
    poll(kind, found);
    look.parts = part;
    look.polls = stats().polls;
}

void reset_input_look() { look = {}; }

}  // namespace vyx::pc
