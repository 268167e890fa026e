/*
 * Reads the emulated display back as cells, rows of UTF-8 text and a cursor position. Each query
 * takes a fresh display state, and the text functions build on cell_at, which decodes one cell
 * from video memory. Rows and columns count from 1, and 0 stands for no cell or no cursor.
 */
#include "host/screen.h"

#include "pc/machine.h"
#include "pc/video_bios.h"

namespace vyx::host {

void append_utf8(std::string& out, char32_t c) { pc::append_utf8(out, c); }

std::string cp437_to_utf8(uint8_t byte) {
    std::string s;
    append_utf8(s, cp437_to_unicode(byte));
    return s;
}

// A graphics mode counts as 0 rows, so screen_text then returns an empty string.
int screen_rows() {
    pc::DisplayState d = pc::display_state();
    return d.text ? d.rows : 0;
}

int screen_cols() { return pc::display_state().cols; }

uint16_t cell_at(int row, int col) {
    pc::DisplayState d = pc::display_state();
    if (!d.text || row < 1 || row > d.rows || col < 1 || col > d.cols) return 0;
    // Two bytes a cell: with 80 columns, row 2, column 3 lies (80 + 2) * 2 = 164 bytes past the
    // start.
    uint32_t at = d.start + uint32_t(((row - 1) * d.cols + (col - 1)) * 2);
    // Both bytes of the cell must lie inside video memory.
    if (at + 1 >= pc::video_size()) return 0;
    const uint8_t* memory = pc::video_memory();
    return static_cast<uint16_t>(memory[at] | (memory[at + 1] << 8));
}

uint8_t char_at(int row, int col) { return static_cast<uint8_t>(cell_at(row, col) & 0xFF); }
uint8_t attr_at(int row, int col) { return static_cast<uint8_t>(cell_at(row, col) >> 8); }

std::string row_text(int row) {
    std::string out;
    int cols = screen_cols();
    for (int col = 1; col <= cols; ++col) append_utf8(out, cp437_to_unicode(char_at(row, col)));
    return out;
}

namespace {

bool blank_glyph(uint8_t c) { return c == 0x00 || c == ' ' || c == 0xFF; }

// Only the characters decide what is trimmed, so trailing blanks go even when their attributes are
// coloured.
std::string trimmed_row(int row, int cols) {
    int last = cols;
    while (last > 0 && blank_glyph(char_at(row, last))) --last;
    std::string out;
    for (int col = 1; col <= last; ++col) append_utf8(out, cp437_to_unicode(char_at(row, col)));
    return out;
}

}  // namespace

std::string screen_text(bool attributes) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    int rows = screen_rows(), cols = screen_cols();
    for (int row = 1; row <= rows; ++row) {
        out += trimmed_row(row, cols);
        out += '\n';
        if (!attributes) continue;
        // Attributes are not trimmed: every column gives two digits, 0x1F as "1F".
        for (int col = 1; col <= cols; ++col) {
            uint8_t a = attr_at(row, col);
            out += HEX[a >> 4];
            out += HEX[a & 0x0F];
        }
        out += '\n';
    }
    return out;
}

void cursor_position(int& row, int& col) {
    pc::DisplayState d = pc::display_state();
    // A cursor row outside the page makes both results 0.
    bool on_page = d.cursor_row >= 0 && d.cursor_row < d.rows;
    row = on_page ? d.cursor_row + 1 : 0;
    col = on_page ? d.cursor_col + 1 : 0;
}

bool cursor_visible() { return pc::display_state().cursor_visible; }
bool blink_enabled() { return pc::display_state().blink; }
int displayed_page() { return pc::display_state().page; }

}  // namespace vyx::host
