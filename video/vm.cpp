// The video-memory primitives. Rows and runs move as bulk word copies; on a
// CGA (video.snow) the writes are started right after a vertical retrace
// begins, and long transfers wait again every 200 cells or so, which is
// about what fits in one retrace.
#include "video/vm.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"

namespace vyx {

using detail::copy_cells;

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

// The retrace budget of vm_save, vm_restore, vm_fill and vm_exchange_runs:
// wait before the first row, then before any row once 200 or more cells
// have gone since.
class RowBudget {
  public:
    // Whether a wait is due before a row of `cells` cells; counts the row.
    bool due(int cells) {
        if (!snow_) return false;
        const bool wait = first_ || cells_ >= CELLS_PER_RETRACE;
        if (wait) {
            cells_ = 0;
            first_ = false;
        }
        cells_ += cells;
        return wait;
    }

    // Whether the copy waits for the retrace at all.
    bool paced() const { return snow_; }

  private:
    bool snow_ = snowy();  // video.snow does not change during one copy
    bool first_ = true;
    int cells_ = 0;
};

// The cells a copy moved through pc::video_access, reported to the machine
// before each retrace wait and at the end, so that the statistics and the
// idle rule see them in the order they happened.
class Moved {
  public:
    ~Moved() { report(); }
    void read(size_t n) { read_ += n; }
    void written(size_t n, bool changed) {
        written_ += n;
        changed_ = changed_ || changed;
    }
    // Stores `n` cells from `from` at `to` in video memory. Once a store of
    // this report has changed a cell, the rest need not be compared: the
    // report says "changed" either way.
    void store(uint8_t* to, const void* from, size_t n) {
        written_ += n;
        if (!changed_) {
            changed_ = std::memcmp(to, from, n * sizeof(cell)) != 0;
            if (!changed_) return;
        }
        copy_cells(to, from, n);
    }
    // `rows` rows of `n` cells from `from` (rows `stride` cells apart)
    // into video memory from `to` down (rows `step` bytes apart).
    void store_rows(uint8_t* to, size_t step, const cell* from, size_t stride, size_t n,
                    int rows) {
        written_ += n * static_cast<size_t>(rows);
        int r = 0;
        for (; r < rows && !changed_; ++r, to += step, from += stride) {
            changed_ = std::memcmp(to, from, n * sizeof(cell)) != 0;
            if (changed_) copy_cells(to, from, n);
        }
        for (; r < rows; ++r, to += step, from += stride) copy_cells(to, from, n);
    }
    // The same, each row first copied into `save` (rows `stride` apart).
    void exchange_rows(uint8_t* to, size_t step, cell* save, const cell* from, size_t stride,
                       size_t n, int rows) {
        written_ += n * static_cast<size_t>(rows);
        int r = 0;
        for (; r < rows && !changed_; ++r, to += step, from += stride, save += stride) {
            copy_cells(save, to, n);
            changed_ = std::memcmp(to, from, n * sizeof(cell)) != 0;
            if (changed_) copy_cells(to, from, n);
        }
        for (; r < rows; ++r, to += step, from += stride, save += stride) {
            copy_cells(save, to, n);
            copy_cells(to, from, n);
        }
    }
    void wait() {
        report();
        retrace_wait();
    }

  private:
    void report() {
        if (read_ == 0 && written_ == 0) return;
        pc::video_moved(read_, written_, changed_);
        read_ = written_ = 0;
        changed_ = false;
    }
    size_t read_ = 0, written_ = 0;
    bool changed_ = false;
};

// Stores `bytes` from `from` at `to` in video memory; true when that
// changed any of them.
bool store(uint8_t* to, const void* from, size_t bytes) {
    if (std::memcmp(to, from, bytes) == 0) return false;
    std::memcpy(to, from, bytes);
    return true;
}

// The rows of a rectangle from its top-left cell down, each handed to
// `move_row` once the retrace budget has had its say: the slow path, for a
// rectangle that does not lie wholly in video memory.
template <typename MoveRow>
void for_each_row(int rows, int width, pc::FarPtr first, MoveRow move_row) {
    RowBudget budget;
    pc::FarPtr row = first;
    for (int r = 0; r < rows; ++r) {
        if (budget.due(width)) retrace_wait();
        move_row(row);
        row = row_down(row);
    }
}

// Copies a row within video memory from the left, as the hardware copy
// does: where the runs overlap with the destination to the right, the
// left-to-right copy repeats the source's first cells. True when any byte
// changed.
bool move_row(uint8_t* to, const uint8_t* from, size_t bytes) {
    if (to <= from || to >= from + bytes) {
        const bool changed = std::memcmp(to, from, bytes) != 0;
        std::memmove(to, from, bytes);
        return changed;
    }
    bool changed = false;
    for (size_t i = 0; i < bytes; ++i) {
        changed = changed || to[i] != from[i];
        to[i] = from[i];
    }
    return changed;
}

// The first row of a rectangle in video memory, when it lies wholly there.
uint8_t* rectangle(const pc::VideoAccess& vram, int rows, int width, pc::FarPtr first) {
    return vram.rows(first, static_cast<size_t>(rows), static_cast<size_t>(width),
                     static_cast<uint16_t>(video.row_bytes));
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
    if (rows < 1 || width < 1) return 0;
    const pc::VideoAccess vram = pc::video_access();
    const auto n = static_cast<size_t>(width);
    if (const uint8_t* at = rectangle(vram, rows, width, screen)) {
        RowBudget budget;
        Moved moved;
        for (int r = 0; r < rows; ++r, at += video.row_bytes, buffer += n) {
            if (budget.due(width)) moved.wait();
            std::memcpy(buffer, at, n * sizeof(cell));
            moved.read(n);
        }
        return 0;
    }
    for_each_row(rows, width, screen, [&](pc::FarPtr row) {
        pc::read_words(row, buffer, n);
        buffer += width;
    });
    return 0;
}

int vm_restore(int rows, int width, pc::FarPtr screen, const cell* buffer) {
    if (rows < 1 || width < 1) return 0;
    const pc::VideoAccess vram = pc::video_access();
    const auto n = static_cast<size_t>(width);
    if (uint8_t* at = rectangle(vram, rows, width, screen)) {
        RowBudget budget;
        Moved moved;
        for (int r = 0; r < rows; ++r, at += video.row_bytes, buffer += n) {
            if (budget.due(width)) moved.wait();
            moved.store(at, buffer, n);
        }
        return 0;
    }
    for_each_row(rows, width, screen, [&](pc::FarPtr row) {
        pc::write_words(row, buffer, n);
        buffer += width;
    });
    return 0;
}

int vm_fill(int rows, int width, pc::FarPtr dst, cell value) {
    if (rows < 1 || width < 1) return 0;
    const pc::VideoAccess vram = pc::video_access();
    const auto n = static_cast<size_t>(width);
    if (uint8_t* at = rectangle(vram, rows, width, dst)) {
        // One row of the cell, composed once, then stored into every row.
        cell pattern[RUN_CHUNK];
        const size_t piece = std::min(n, RUN_CHUNK);
        for (size_t i = 0; i < piece; ++i) pattern[i] = value;
        RowBudget budget;
        Moved moved;
        for (int r = 0; r < rows; ++r, at += video.row_bytes) {
            if (budget.due(width)) moved.wait();
            bool changed = false;
            for (size_t done = 0; done < n; done += piece) {
                const size_t k = std::min(piece, n - done);
                changed = store(at + done * sizeof(cell), pattern, k * sizeof(cell)) || changed;
            }
            moved.written(n, changed);
        }
        return 0;
    }
    for_each_row(rows, width, dst, [&](pc::FarPtr row) { pc::fill_words(row, value, n); });
    return 0;
}

}  // namespace vyx

namespace vyx::detail {

void vm_exchange_runs(const VmRun* runs, size_t count) {
    const pc::VideoAccess vram = pc::video_access();
    const auto step = static_cast<uint16_t>(video.row_bytes);
    RowBudget budget;
    Moved moved;
    for (const VmRun* run = runs; run != runs + count; ++run) {
        if (run->rows < 1 || run->width < 1) continue;
        const auto n = static_cast<size_t>(run->width);
        const auto stride = static_cast<size_t>(run->stride);
        const int cells = run->width * ((run->save_into != nullptr ? 1 : 0) +
                                        (run->restore_from != nullptr ? 1 : 0));
        cell* save = run->save_into;
        const cell* restore = run->restore_from;
        if (uint8_t* at = vram.rows(run->screen, static_cast<size_t>(run->rows), n, step)) {
            if (!budget.paced()) {
                // No retrace to wait for: the rows straight through, the
                // cells counted once for the block.
                if (save == nullptr && restore == nullptr) {
                    continue;
                } else if (save == nullptr) {
                    moved.store_rows(at, step, restore, stride, n, run->rows);
                } else if (restore == nullptr) {
                    moved.read(n * static_cast<size_t>(run->rows));
                    for (int r = 0; r < run->rows; ++r, at += step, save += stride)
                        copy_cells(save, at, n);
                } else {
                    moved.read(n * static_cast<size_t>(run->rows));
                    moved.exchange_rows(at, step, save, restore, stride, n, run->rows);
                }
                continue;
            }
            for (int r = 0; r < run->rows; ++r, at += step) {
                if (budget.due(cells)) moved.wait();
                if (save != nullptr) {
                    copy_cells(save, at, n);
                    moved.read(n);
                    save += stride;
                }
                if (restore != nullptr) {
                    moved.store(at, restore, n);
                    restore += stride;
                }
            }
            continue;
        }
        pc::FarPtr row = run->screen;
        for (int r = 0; r < run->rows; ++r, row = row_down(row)) {
            if (budget.due(cells)) moved.wait();
            if (save != nullptr) {
                pc::read_words(row, save, n);
                save += stride;
            }
            if (restore != nullptr) {
                pc::write_words(row, restore, n);
                restore += stride;
            }
        }
    }
}

}  // namespace vyx::detail

namespace vyx {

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
    const auto n = static_cast<size_t>(width);
    const pc::VideoAccess vram = pc::video_access();
    // Both rectangles from their top rows, for the check that they lie in
    // video memory; the copy starts from the first row either way.
    const auto back = static_cast<unsigned>(video.row_bytes) * static_cast<unsigned>(rows - 1);
    const pc::FarPtr src_top = direction == 0 ? src + static_cast<uint16_t>(0x10000u - back) : src;
    const pc::FarPtr dst_top = direction == 0 ? dst + static_cast<uint16_t>(0x10000u - back) : dst;
    const bool direct = direction == 0 ? back <= src.off && back <= dst.off : true;
    uint8_t* to = direct ? rectangle(vram, rows, width, dst_top) : nullptr;
    const uint8_t* from = direct ? rectangle(vram, rows, width, src_top) : nullptr;
    // Unlike the rectangle budget, the row about to move is counted before
    // the test, and the count must pass 200 rather than reach it.
    int cells = 0;
    Moved moved;
    if (snowy()) moved.wait();
    const long step = direction == 0 ? -static_cast<long>(video.row_bytes) : video.row_bytes;
    if (to != nullptr && from != nullptr) {
        if (direction == 0) {
            to += back;
            from += back;
        }
        for (int r = 0; r < rows; ++r, to += step, from += step) {
            if (snowy()) {
                cells += width;
                if (cells > CELLS_PER_RETRACE) {
                    moved.wait();
                    cells = 0;
                }
            }
            moved.read(n);
            moved.written(n, move_row(to, from, n * sizeof(cell)));
        }
        return;
    }
    for (int r = 0; r < rows; ++r) {
        if (snowy()) {
            cells += width;
            if (cells > CELLS_PER_RETRACE) {
                moved.wait();
                cells = 0;
            }
        }
        pc::move_words(dst, src, n);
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
