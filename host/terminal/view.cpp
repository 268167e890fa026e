#include "host/terminal/view.h"

#include <algorithm>

namespace vyx::host {

void View::resize(int screen_rows, int screen_cols, int rows, int cols) {
    screen_rows_ = std::max(screen_rows, 0);
    screen_cols_ = std::max(screen_cols, 0);
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    clamp();
}

bool View::too_small() const {
    if (screen_rows_ <= 0 || screen_cols_ <= 0) return true;
    if (whole()) return false;
    return rows_ < std::min(MIN_ROWS, screen_rows_) || cols_ < std::min(MIN_COLS, screen_cols_);
}

void View::clamp() {
    top_ = std::clamp(top_, 0, std::max(screen_rows_ - rows_, 0));
    left_ = std::clamp(left_, 0, std::max(screen_cols_ - cols_, 0));
}

bool View::shows(const CellArea& a) const {
    if (a.rows() <= rows() && a.cols() <= cols())
        return a.top >= top_ && a.bottom < top_ + rows() && a.left >= left_ &&
               a.right < left_ + cols();
    // Larger than the view: shown while the view lies within it.
    return top_ >= a.top && top_ + rows() - 1 <= a.bottom && left_ >= a.left &&
           left_ + cols() - 1 <= a.right;
}

void View::place(const CellArea& a) {
    top_ = a.rows() <= rows() ? a.top - (rows() - a.rows()) / 2 : a.top;
    left_ = a.cols() <= cols() ? a.left - (cols() - a.cols()) / 2 : a.left;
    clamp();
}

CellArea View::target(const CellArea& cursor, const CellArea& window, const CellArea& written) {
    const bool same_window = window == window_;
    window_ = window;
    if (!cursor.empty()) {
        written_ = {};
        return cursor;
    }
    if (!same_window) {
        // A new top window comes first, whatever else the frame changed.
        written_ = {};
        return window;
    }
    const bool outside = written.bottom < top_ || written.top >= top_ + rows() ||
                         written.right < left_ || written.left >= left_ + cols();
    if (!whole() && !written.empty() && outside) written_ = written;
    return written_.empty() ? window : written_;
}

void View::follow(const CellArea& target, uint64_t now_ns) {
    if (!(target == target_)) {
        target_ = target;
        by_hand_ = false;
    }
    pending_ = false;
    if (whole() || by_hand_ || target.empty() || shows(target)) return;
    if (now_ns < next_move_) {
        pending_ = true;
        return;
    }
    place(target);
    next_move_ = now_ns + HOLD_NS;
}

void View::scroll(int rows, int cols) {
    top_ += rows;
    left_ += cols;
    clamp();
    by_hand_ = true;
    pending_ = false;
}

bool View::to_screen(int view_row, int view_col, int& row, int& col) const {
    if (view_row < 0 || view_col < 0 || view_row >= this->rows() || view_col >= this->cols())
        return false;
    row = top_ + view_row;
    col = left_ + view_col;
    return true;
}

View::Mark View::mark_at(int view_row, int view_col) const {
    const int last_row = rows() - 1, last_col = cols() - 1;
    const bool above = top_ > 0, below = top_ + rows() < screen_rows_;
    const bool before = left_ > 0, after = left_ + cols() < screen_cols_;
    if (view_col == last_col && view_row == 0 && above) return Mark::UP;
    if (view_col == last_col && view_row == last_row && below) return Mark::DOWN;
    if (view_row == last_row && view_col == 0 && before) return Mark::LEFT;
    if (view_row == last_row && view_col == (below ? last_col - 1 : last_col) && after)
        return Mark::RIGHT;
    return Mark::NONE;
}

namespace {

// `text` broken at spaces into lines of at most `cols` characters (a word
// longer than that is cut).
std::vector<std::string> wrap(const std::string& text, int cols) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    const auto width = static_cast<size_t>(cols);
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i).substr(0, width);
        i = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> fit_notice(const std::vector<std::string>& texts, int rows, int cols) {
    if (rows <= 0 || cols <= 0 || texts.empty()) return {};
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        lines = wrap(text, cols);
        if (static_cast<int>(lines.size()) <= rows) return lines;
    }
    lines.resize(static_cast<size_t>(rows));
    return lines;
}

}  // namespace vyx::host
