// The BIOS text-screen services (text mode 3). Rows and columns count from 0.
#pragma once
#include <cstdint>

void bios_set_cursor(int page, int row, int col);  // limited to the screen (row 25 hides)
void bios_hide_cursor();                           // places it just below the last row
struct CursorPosition {
  int row, col;
  bool operator==(const CursorPosition&) const = default;
};
CursorPosition bios_get_cursor();
void bios_set_cursor_shape(int start, int end);
// Scrolls the rectangle up by `lines` (0 clears it), filling with `attr`.
void bios_scroll_up(int lines, int row1, int col1, int row2, int col2, uint8_t attr);
void bios_fill_attr(int row1, int col1, int row2, int col2, uint8_t attr);  // clear to attr
void bios_write_char(uint8_t ch, uint8_t attr, int count);  // at the cursor, cursor stays
uint16_t bios_read_char_attr();                           // attr * 256 + character at the cursor
void bios_put_cell(int row, int col, uint8_t ch, uint8_t attr);
