// start_snapshots for a build without the renderer: the settings are
// refused with what the build lacks.
#include <cstdio>
#include "host/settings.h"
#include "host/snapshot.h"

namespace vyx::host {

void start_snapshots() {
    if (settings::value(settings::SNAPSHOT) == nullptr) return;
    std::fprintf(stderr,
                 "vyx: VYX_SNAPSHOT is ignored: this build has no renderer (it needs the Debian "
                 "packages libpng-dev, libfreetype-dev and fonts-pc)\n");
}

}  // namespace vyx::host
