// Scrolling a screen rectangle by whole rows.
#pragma once

namespace vyx {

// n > 0 moves the contents down, n < 0 up; uncovered rows are blank in fg/bg.
int qscroll(int top, int left, int bottom, int right, int fg, int bg, int n);

}  // namespace vyx
