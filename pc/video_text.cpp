// The video BIOS's text services: scrolling a window of the page, reading
// and writing cells at the cursor, and teletype output.
#include <algorithm>
#include <cstdlib>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/video_state.h"

namespace vyx::pc::video {

namespace {

constexpr uint8_t BEL = 0x07, BS = 0x08, LF = 0x0A, CR = 0x0D;

bool text_page(const ModeView& m, int page) {
    return m.info && m.info->text && page >= 0 && page < m.pages;
}

void blank_rows(const ModeView& m, int page, int first, int last, int left, int width,
                uint16_t blank) {
    for (int row = first; row <= last; ++row) fill_words(cell_at(m, page, row, left), blank, width);
}

}  // namespace

void scroll_window(int page, int lines, uint8_t attr, int top, int left, int bottom, int right) {
    ModeView m = current_mode();
    if (!text_page(m, page)) return;
    bottom = std::min(bottom, m.rows - 1);
    right = std::min(right, m.columns - 1);
    if (top > bottom || left > right) return;

    int height = bottom - top + 1;
    int width = right - left + 1;
    int n = std::abs(lines);
    auto blank = static_cast<uint16_t>(attr << 8 | ' ');
    if (n == 0 || n >= height) {
        blank_rows(m, page, top, bottom, left, width, blank);
        bool whole_page = top == 0 && left == 0 && bottom == m.rows - 1 && right == m.columns - 1;
        if (whole_page) console_screen_cleared();
        return;
    }
    if (lines > 0) {
        for (int row = top; row + n <= bottom; ++row)
            move_words(cell_at(m, page, row, left), cell_at(m, page, row + n, left), width);
        blank_rows(m, page, bottom - n + 1, bottom, left, width, blank);
    } else {
        for (int row = bottom; row - n >= top; --row)
            move_words(cell_at(m, page, row, left), cell_at(m, page, row - n, left), width);
        blank_rows(m, page, top, top + n - 1, left, width, blank);
    }
}

// 06h/07h: AL lines (0: blank the window), BH blank attribute, CH/CL top
// left, DH/DL bottom right (clipped to the screen), on the displayed page.
void scroll_up(Regs& r) {
    scroll_window(bda_byte(bda::ACTIVE_PAGE), r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
}

void scroll_down(Regs& r) {
    scroll_window(bda_byte(bda::ACTIVE_PAGE), -int(r.al()), r.bh(), r.ch(), r.cl(), r.dh(),
                  r.dl());
}

// 08h: AL character and AH attribute at the cursor of page BH. Graphics
// modes have no cells to read: AX comes back 0.
void read_cell(Regs& r) {
    ModeView m = current_mode();
    int page = r.bh();
    CursorPos pos = page < 8 ? cursor_of(page) : CursorPos{0, 0};
    if (!text_page(m, page) || pos.row >= m.rows || pos.col >= m.columns) {
        r.ax = 0;
        return;
    }
    r.ax = peekw(cell_at(m, page, pos.row, pos.col));
}

// 09h/0Ah: CX copies of AL (with attribute BL for 09h) from the cursor of
// page BH on, running on into the following rows; the cursor stays. The
// run stops at the end of the page rather than spill into the next one.
void write_cells(Regs& r, bool with_attr) {
    ModeView m = current_mode();
    int page = r.bh();
    if (!text_page(m, page)) return;
    CursorPos pos = cursor_of(page);
    int first = pos.row * m.columns + pos.col;
    int room = m.rows * m.columns - first;
    int count = std::min<int>(r.cx, room);
    if (count <= 0) return;
    FarPtr at = cell_at(m, page, pos.row, pos.col);
    if (with_attr) {
        fill_words(at, static_cast<uint16_t>(r.bl() << 8 | r.al()), static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i) pokeb(at + unsigned(i * 2), r.al());
}

// 0Eh: teletype output of AL on page BH. CR, LF, BS and BEL act; any other
// byte is written keeping the cell's attribute and the cursor advances,
// wrapping at the line end. Past the last row the page scrolls up one line,
// the new line taking the attribute of the cell at the cursor.
void teletype(Regs& r) {
    ModeView m = current_mode();
    int page = r.bh();
    if (!m.info || page > 7 || page >= m.pages) return;
    bool text = m.info->text;
    CursorPos pos = cursor_of(page);
    pos.row = std::min(pos.row, m.rows - 1);
    pos.col = std::min(pos.col, m.columns - 1);

    switch (r.al()) {
        case BEL:
            ++regs().bells;
            activity();
            return;
        case BS:
            if (pos.col > 0) --pos.col;
            break;
        case CR: pos.col = 0; break;
        case LF: ++pos.row; break;
        default:
            if (text) pokeb(cell_at(m, page, pos.row, pos.col), r.al());
            if (++pos.col >= m.columns) {
                pos.col = 0;
                ++pos.row;
            }
            break;
    }
    if (pos.row >= m.rows) {
        pos.row = m.rows - 1;
        if (text) {
            uint8_t attr = peekb(cell_at(m, page, pos.row, pos.col) + 1);
            scroll_window(page, 1, attr, 0, 0, m.rows - 1, m.columns - 1);
        }
    }
    set_cursor_of(page, pos);
    if (page == bda_byte(bda::ACTIVE_PAGE)) sync_hardware_cursor();
}

}  // namespace vyx::pc::video
