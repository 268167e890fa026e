// start_snapshots for a build without the renderer: the settings are
// refused with what the build lacks.
#include <cstdio>
#include <cstdlib>

#include "host/snapshot.h"

namespace vyx::host {

void start_snapshots() {
    const char* dir = std::getenv("VYX_SNAPSHOT");
    if (dir == nullptr || *dir == 0) return;
    std::fprintf(stderr,
                 "vyx: VYX_SNAPSHOT is ignored: this build has no renderer (it needs the Debian "
                 "packages libpng-dev, libfreetype-dev and fonts-pc)\n");
}

}  // namespace vyx::host
