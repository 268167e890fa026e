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
    if (a.rows() <= rows())
        top_ = a.top - (rows() - a.rows()) / 2;
    else
        top_ = a.bottom_first ? a.bottom - rows() + 1 : a.top;
    left_ = a.cols() <= cols() ? a.left - (cols() - a.cols()) / 2 : a.left;
    clamp();
}

CellArea View::target(const CellArea& cursor, const CellArea& window, const CellArea& written,
                      bool written_gone) {
    const bool same_window = window.top == window_.top && window.left == window_.left &&
                             window.bottom == window_.bottom && window.right == window_.right;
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
    // What was followed went away (a bar on the last row taken off again):
    // back to the window.
    if (written_gone) written_ = {};
    const bool outside = written.bottom < top_ || written.top >= top_ + rows() ||
                         written.right < left_ || written.left >= left_ + cols();
    if (!whole() && !written.empty() && outside) written_ = written;
    return written_.empty() ? window : written_;
}

void View::follow(const CellArea& target, uint64_t now_ns, bool pointer_busy) {
    if (!(target == target_)) {
        target_ = target;
        by_hand_ = false;
    }
    pending_ = false;
    if (whole() || by_hand_ || target.empty() || shows(target)) return;
    if (pointer_busy && touches(target)) {
        // The user points at the screen as it is shown: the view stays
        // under the pointer, and the target stays as the user sees it.
        by_hand_ = true;
        return;
    }
    if (now_ns < next_move_) {
        pending_ = true;
        return;
    }
    place(target);
    next_move_ = now_ns + HOLD_NS;
}

bool View::touches(const CellArea& a) const {
    return a.bottom >= top_ && a.top < top_ + rows() && a.right >= left_ && a.left < left_ + cols();
}

void View::scroll(int rows, int cols) {
    top_ += rows;
    left_ += cols;
    clamp();
    by_hand_ = true;
    pending_ = false;
}

void View::look_at(int row, int col) {
    scroll(row - rows() / 2 - top_, col - cols() / 2 - left_);
}

bool View::to_screen(int view_row, int view_col, int& row, int& col) const {
    if (view_row < 0 || view_col < 0 || view_row >= this->rows() || view_col >= this->cols())
        return false;
    row = top_ + view_row;
    col = left_ + view_col;
    return true;
}

std::vector<View::PlacedMark> View::marks(const std::function<bool(int, int)>& blank) const {
    std::vector<PlacedMark> out;
    const int last_row = rows() - 1, last_col = cols() - 1;
    if (last_row < 0 || last_col < 0) return out;
    auto taken = [&](int r, int c) {
        for (const PlacedMark& m : out)
            if (m.row == r && m.col == c) return true;
        return false;
    };
    // Along one edge from (r, c) by (dr, dc): the first free blank cell.
    auto put = [&](Mark mark, int r, int c, int dr, int dc) {
        for (; r >= 0 && c >= 0 && r <= last_row && c <= last_col; r += dr, c += dc) {
            if (taken(r, c) || !blank(r, c)) continue;
            out.push_back({r, c, mark});
            return;
        }
    };
    if (top_ > 0) put(Mark::UP, 0, last_col, 0, -1);
    if (top_ + rows() < screen_rows_) put(Mark::DOWN, last_row, last_col, 0, -1);
    if (left_ > 0) put(Mark::LEFT, last_row, 0, -1, 0);
    if (left_ + cols() < screen_cols_) put(Mark::RIGHT, last_row, last_col, -1, 0);
    return out;
}

bool shows_nothing(uint16_t cell, bool mono) {
    const auto ch = static_cast<uint8_t>(cell), attr = static_cast<uint8_t>(cell >> 8);
    // The monochrome adapter underlines foreground 1 on black, blank or not.
    if (mono && (attr & 0x77) == 0x01) return false;
    if (ch == 0x00 || ch == 0x20 || ch == 0xFF) return true;
    // Text in its own background's colour is not seen either.
    return !mono && (attr & 0x0F) == attr >> 4;
}

// ---------------------------------------------------------------- the overview

namespace {

// The screen lines [first, end) of overview line `i` of `used`, from `total`:
// two a line where that fits (the last alone when the count is odd), else
// spread evenly over every line.
void span(int i, int used, int total, int pair_fit, int& first, int& end) {
    if (pair_fit) {
        first = 2 * i;
        end = std::min(first + 2, total);
    } else {
        first = static_cast<int>(static_cast<long>(i) * total / used);
        end = static_cast<int>(static_cast<long>(i + 1) * total / used);
    }
}

// Which of a cell's looks counts: 2 readable text, 1 another glyph, 0 nothing.
int rank(uint16_t cell) {
    if (shows_nothing(cell, false)) return 0;
    const auto ch = static_cast<uint8_t>(cell);
    if (ch == 0xDB) return 0;  // a full block is its colour
    return ch >= 0x21 && ch <= 0x7E ? 2 : 1;
}

// The colour a cell shows over most of its area.
int colour(uint16_t cell, bool blink) {
    const auto ch = static_cast<uint8_t>(cell), attr = static_cast<uint8_t>(cell >> 8);
    if (ch == 0xDB && !shows_nothing(cell, false)) return attr & 0x0F;
    return blink ? (attr >> 4) & 0x07 : attr >> 4;
}

}  // namespace

void Overview::resize(int screen_rows, int screen_cols, int term_rows, int term_cols) {
    screen_rows_ = std::max(screen_rows, 0);
    screen_cols_ = std::max(screen_cols, 0);
    // Two screen rows a line where they fit; else every line, each showing
    // two or three.
    const int pairs = (screen_rows_ + 1) / 2;
    rows_ = term_rows >= pairs ? pairs : std::min(std::max(term_rows, 0), screen_rows_);
    cols_ = std::min(screen_cols_, std::max(term_cols, 0));
}

void Overview::rows_of(int row, int& first, int& end) const {
    span(row, rows_, screen_rows_, rows_ == (screen_rows_ + 1) / 2, first, end);
}

void Overview::cols_of(int col, int& first, int& end) const {
    span(col, cols_, screen_cols_, false, first, end);
}

void Overview::to_screen(int row, int col, int& screen_row, int& screen_col) const {
    row = std::clamp(row, 0, std::max(rows_ - 1, 0));
    col = std::clamp(col, 0, std::max(cols_ - 1, 0));
    int first = 0, end = 0;
    rows_of(row, first, end);
    screen_row = std::min(first + (end - first) / 2, std::max(screen_rows_ - 1, 0));
    cols_of(col, first, end);
    screen_col = std::min(first + (end - first) / 2, std::max(screen_cols_ - 1, 0));
}

void Overview::build(const std::function<uint16_t(int, int)>& cell, bool blink) {
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), 0);
    for (int r = 0; r < rows_; ++r) {
        int r0 = 0, r1 = 0;
        rows_of(r, r0, r1);
        for (int c = 0; c < cols_; ++c) {
            int c0 = 0, c1 = 0;
            cols_of(c, c0, c1);
            scratch_.clear();
            for (int sr = r0; sr < r1; ++sr)
                for (int sc = c0; sc < c1; ++sc) scratch_.push_back(cell(sr, sc));
            cells_[static_cast<size_t>(r * cols_ + c)] =
                scratch_.empty() ? 0 : compose(scratch_.data(), r1 - r0, c1 - c0, blink);
        }
    }
}

uint16_t Overview::compose(const uint16_t* covered, int rows, int cols, bool blink) {
    int best = -1, best_rank = 0;
    for (int i = 0; i < rows * cols; ++i) {
        const int k = rank(covered[i]);
        if (k > best_rank) {
            best = i;
            best_rank = k;
        }
    }
    if (best >= 0) return covered[best];
    constexpr uint16_t UPPER_HALF = 0xDF, LOWER_HALF = 0xDC, FULL_BLOCK = 0xDB;
    const int upper = colour(covered[0], blink);
    const int lower = rows > 1 ? colour(covered[(rows - 1) * cols], blink) : 0;
    auto cell = [](int fg, int bg, uint16_t glyph) {
        return static_cast<uint16_t>((bg << 4 | fg) << 8 | glyph);
    };
    // The background holds no bright colour while attribute bit 7 blinks:
    // the bright one goes in the foreground then, in the half it colours.
    if (upper == lower) return blink && upper > 7 ? cell(upper, 0, FULL_BLOCK) : cell(upper, upper, ' ');
    if (blink && upper > 7) return cell(upper, lower & 7, UPPER_HALF);
    if (blink && lower > 7) return cell(lower, upper, LOWER_HALF);
    return cell(upper, lower, UPPER_HALF);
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
