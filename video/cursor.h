// The hardware cursor, clearing the screen and the number of text rows.
#pragma once

namespace vyx {

void set_cursor_shape(int start, int end);
void get_cursor_shape(int* start, int* end);
void set_cursor(int row, int col);
void get_cursor(int* row, int* col);
int get_cursor_char();
void cls();
void set_font_rows(int block, int height);

}  // namespace vyx
