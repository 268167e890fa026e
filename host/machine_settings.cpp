#include "host/machine_settings.h"

#include <cstring>
#include <string>

#include "host/settings.h"

namespace vyx::host {

void read_machine_settings(pc::Config& config) {
    if (std::string_view adapter = settings::word(settings::ADAPTER); !adapter.empty())
        pc::parse_adapter(std::string(adapter), config.adapter);
    // Any value but 0 installs the driver (one that is not 1 either is said).
    const char* mouse = settings::value(settings::MOUSE);
    config.mouse = mouse == nullptr || std::strcmp(mouse, "0") != 0;
}

}  // namespace vyx::host
