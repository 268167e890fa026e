// The video-memory primitives. Rows and runs move as bulk word copies; on a
// CGA (video.snow) the writes are started right after a vertical retrace
// begins, and long transfers wait again every 200 cells or so, which is
// about what fits in one retrace.
#include "video/vm.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"

namespace vyx {

namespace {

constexpr uint16_t CGA_STATUS_PORT = 0x3DA;
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;

// Cells moved between two retrace waits in the rectangle primitives.
constexpr int CELLS_PER_RETRACE = 200;

// Runs (strings, recolouring) are composed in pieces of this many cells.
constexpr size_t RUN_CHUNK = 256;

bool snowy() { return video.snow == 1; }

// One screen row further on (towards the bottom) or back (towards the top).
pc::FarPtr row_down(pc::FarPtr p) { return p + static_cast<uint16_t>(video.row_bytes); }
pc::FarPtr row_up(pc::FarPtr p) {
    return p + static_cast<uint16_t>(0x10000u - static_cast<uint16_t>(video.row_bytes));
}

// The retrace budget of vm_save, vm_restore and vm_fill: wait before the
// first row, then before any row once 200 or more cells have gone since.
class RowBudget {
  public:
    void before_row(int width) {
        if (!snowy()) return;
        if (first_ || cells_ >= CELLS_PER_RETRACE) {
            retrace_wait();
            cells_ = 0;
            first_ = false;
        }
        cells_ += width;
    }

  private:
    bool first_ = true;
    int cells_ = 0;
};

// The rows of a rectangle from its top-left cell down, each handed to
// `move_row` once the retrace budget has had its say.
template <typename MoveRow>
void for_each_row(int rows, int width, pc::FarPtr first, MoveRow move_row) {
    if (rows < 1 || width < 1) return;
    RowBudget budget;
    pc::FarPtr row = first;
    for (int r = 0; r < rows; ++r) {
        budget.before_row(width);
        move_row(row);
        row = row_down(row);
    }
}

// Composes `count` cells of string bytes in the attribute and writes them.
void write_string_cells(pc::FarPtr dst, const char* s, size_t count, uint16_t attr) {
    cell chunk[RUN_CHUNK];
    while (count > 0) {
        size_t n = std::min(count, RUN_CHUNK);
        for (size_t i = 0; i < n; ++i)
            chunk[i] = static_cast<cell>(attr | static_cast<uint8_t>(s[i]));
        pc::write_words(dst, chunk, n);
        dst = dst + static_cast<unsigned>(n * 2);
        s += n;
        count -= n;
    }
}

}  // namespace

void retrace_wait() {
    // Interrupts off so that no handler delays the writes past the retrace;
    // first let a retrace already under way end, then catch the next start.
    pc::cli();
    while ((pc::inp(CGA_STATUS_PORT) & STATUS_VERTICAL_RETRACE) != 0) {
    }
    while ((pc::inp(CGA_STATUS_PORT) & STATUS_VERTICAL_RETRACE) == 0) {
    }
    pc::sti();
}

void vm_cell(pc::FarPtr dst, cell value) {
    if (snowy()) retrace_wait();
    pc::pokew(dst, value);
}

int vm_puts(pc::FarPtr dst, const char* s, uint16_t attr_word) {
    size_t length = std::strlen(s);
    if (length == 0) return 0;
    if (snowy()) retrace_wait();
    write_string_cells(dst, s, length, attr_word & 0xFF00);
    return static_cast<int>(length);
}

void vm_vputs(pc::FarPtr dst, const char* s, uint16_t attr_word) {
    if (*s == '\0') return;
    if (snowy()) retrace_wait();
    uint16_t attr = attr_word & 0xFF00;
    for (; *s != '\0'; ++s) {
        pc::pokew(dst, static_cast<cell>(attr | static_cast<uint8_t>(*s)));
        dst = row_down(dst);
    }
}

int vm_save(int rows, int width, pc::FarPtr screen, cell* buffer) {
    for_each_row(rows, width, screen, [&](pc::FarPtr row) {
        pc::read_words(row, buffer, static_cast<size_t>(width));
        buffer += width;
    });
    return 0;
}

int vm_restore(int rows, int width, pc::FarPtr screen, const cell* buffer) {
    for_each_row(rows, width, screen, [&](pc::FarPtr row) {
        pc::write_words(row, buffer, static_cast<size_t>(width));
        buffer += width;
    });
    return 0;
}

int vm_fill(int rows, int width, pc::FarPtr dst, cell value) {
    for_each_row(rows, width, dst,
                 [&](pc::FarPtr row) { pc::fill_words(row, value, static_cast<size_t>(width)); });
    return 0;
}

void vm_vfill(int count, cell value, pc::FarPtr dst) {
    if (count < 1) return;
    if (snowy()) retrace_wait();
    for (int i = 0; i < count; ++i) {
        pc::pokew(dst, value);
        dst = row_down(dst);
    }
}

void vm_hfill(int count, cell value, pc::FarPtr dst) {
    if (count < 1) return;
    if (snowy()) retrace_wait();
    pc::fill_words(dst, value, static_cast<size_t>(count));
}

void vm_recolor(pc::FarPtr dst, int count, uint16_t attr_word) {
    if (count < 1) return;
    if (snowy()) retrace_wait();
    uint16_t attr = attr_word & 0xFF00;
    cell chunk[RUN_CHUNK];
    auto left = static_cast<size_t>(count);
    while (left > 0) {
        size_t n = std::min(left, RUN_CHUNK);
        pc::read_words(dst, chunk, n);
        for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<cell>((chunk[i] & 0x00FF) | attr);
        pc::write_words(dst, chunk, n);
        dst = dst + static_cast<unsigned>(n * 2);
        left -= n;
    }
}

void vm_move_rows(pc::FarPtr src, pc::FarPtr dst, int rows, int width, int direction) {
    if (rows < 1 || width < 1) return;
    // Unlike the rectangle budget, the row about to move is counted before
    // the test, and the count must pass 200 rather than reach it.
    int cells = 0;
    if (snowy()) retrace_wait();
    for (int r = 0; r < rows; ++r) {
        if (snowy()) {
            cells += width;
            if (cells > CELLS_PER_RETRACE) {
                retrace_wait();
                cells = 0;
            }
        }
        pc::move_words(dst, src, static_cast<size_t>(width));
        if (direction == 0) {
            src = row_up(src);
            dst = row_up(dst);
        } else {
            src = row_down(src);
            dst = row_down(dst);
        }
    }
}

}  // namespace vyx
