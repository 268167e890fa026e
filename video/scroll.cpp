// Region scrolling: a screen rectangle shifted by whole rows in video
// memory, one row per pass, the uncovered rows blanked.
#include "video/scroll.h"

#include <algorithm>
#include <cstdint>

#include "video/page_view.h"
#include "video/video.h"
#include "video/vm.h"

namespace vyx {

int qscroll(int top, int left, int bottom, int right, int fg, int bg, int n) {
    detail::PageView page;
    if (!detail::open_page(page)) return 0;
    if (n == 0) return 1;
    bool down = n > 0;
    int64_t passes = down ? int64_t{n} : -int64_t{n};

    // A rectangle hanging over the right or bottom edge is slid back onto
    // the screen with its size kept; one that still does not fit is refused.
    int64_t t = top, l = left, b = bottom, r = right;
    if (r > page.cols) {
        l -= r - page.cols;
        r = page.cols;
    }
    if (l < 1) return 0;
    if (b > page.rows) {
        t -= b - page.rows;
        b = page.rows;
    }
    if (t < 1) return 0;
    // An upside-down or back-to-front rectangle has no place on the screen.
    if (b < t || r < l) return 0;
    // Nor has one whose last cell lies outside video memory (a page partly
    // past its end).
    if ((b - 1) * page.cols + r > page.cells) return 0;

    int height = static_cast<int>(b - t + 1);
    int width = static_cast<int>(r - l + 1);
    // After `height` passes the rectangle is all blank; more would change
    // nothing on the screen.
    passes = std::min<int64_t>(passes, height);

    int first = static_cast<int>(t), last = static_cast<int>(b), col = static_cast<int>(l);
    int page_no = video.work_page;
    pc::FarPtr source = cell_address(down ? last - 1 : first + 1, col, page_no);
    pc::FarPtr target = cell_address(down ? last : first, col, page_no);
    pc::FarPtr blank_row = cell_address(down ? first : last, col, page_no);
    cell blank = detail::make_cell(fg, bg, ' ');
    for (int64_t pass = 0; pass < passes; ++pass) {
        vm_move_rows(source, target, height - 1, width, down ? 0 : 1);
        vm_hfill(width, blank, blank_row);
    }
    return 1;
}

}  // namespace vyx
