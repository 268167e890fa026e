// The cell at a 1-based row and column of a page, read straight from video
// memory where the BIOS keeps it: through the data area's page size and
// columns, not through the library (which may not have looked at the
// screen yet).
#pragma once
#include <cstdint>

#include "pc/machine.h"
#include "pc/memory.h"
#include "video/video.h"

namespace vyx::testing {

inline cell cell_of(int row, int col, int page = 0) {
    unsigned cols = pc::peekw(pc::bda::at(pc::bda::COLUMNS));
    unsigned page_size = pc::peekw(pc::bda::at(pc::bda::PAGE_SIZE));
    auto off = static_cast<uint16_t>(page * page_size + ((row - 1) * cols + (col - 1)) * 2);
    return pc::peekw({static_cast<uint16_t>(pc::video_base() >> 4), off});
}

}  // namespace vyx::testing
