// The BIOS text-screen services over the 80x25 cells.
#include "platform/bios_text.h"

#include <algorithm>

#include "platform/machine.h"

namespace {
// Edits the 16-bit cells of the shared text screen, attribute in the high byte and character in
// the low byte. The cursor is kept there too, and its row may be 25 to hide it, so the functions
// that index by it test the row first. Filling is a scroll by the rectangle's full height.
TextScreen& t() { return machine.text; }
uint16_t& cell(int row, int col) { return t().cells[size_t(row) * hw::text_cols + size_t(col)]; }
// Puts swapped corners in order before trimming them to the screen; false means nothing of the
// rectangle is left.
bool clip_rect(int& r1, int& c1, int& r2, int& c2) {
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  r1 = std::max(r1, 0), c1 = std::max(c1, 0);
  r2 = std::min(r2, hw::text_rows - 1), c2 = std::min(c2, hw::text_cols - 1);
  return r1 <= r2 && c1 <= c2;
}
}  // namespace

void bios_set_cursor(int page, int row, int col) {
  (void)page;
  t().cursor_row = std::clamp(row, 0, hw::text_rows);  // row 25: hidden below the screen
  t().cursor_col = std::clamp(col, 0, hw::text_cols - 1);
  machine_mark_changed();
}

void bios_hide_cursor() { bios_set_cursor(0, hw::text_rows, 0); }

CursorPosition bios_get_cursor() { return {t().cursor_row, t().cursor_col}; }

void bios_set_cursor_shape(int start, int end) {
  t().cursor_start = uint8_t(start);
  t().cursor_end = uint8_t(end);
  machine_mark_changed();
}

void bios_scroll_up(int lines, int row1, int col1, int row2, int col2, uint8_t attr) {
  if (!clip_rect(row1, col1, row2, col2)) return;
  int height = row2 - row1 + 1;
  if (lines <= 0 || lines > height) lines = height;  // 0 clears the whole rectangle
  // Rows go top down because the row copied from lies below and must still be unchanged. Scrolling
  // rows 2 to 5 by 1 moves 3, 4 and 5 up and blanks row 5.
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c)
      cell(r, c) = r + lines <= row2 ? cell(r + lines, c) : uint16_t(attr << 8 | ' ');
  machine_mark_changed();
}

void bios_fill_attr(int row1, int col1, int row2, int col2, uint8_t attr) {
  bios_scroll_up(0, row1, col1, row2, col2, attr);
}

void bios_write_char(uint8_t ch, uint8_t attr, int count) {
  if (t().cursor_row >= hw::text_rows) return;
  int pos = t().cursor_row * hw::text_cols + t().cursor_col;
  // A run carries on into the following rows and stops at the last cell: from row 24, column 78, a
  // count of 5 covers 1998 up to 2000, two cells.
  int end = std::min(pos + std::max(count, 0), hw::text_cols * hw::text_rows);
  for (int i = pos; i < end; ++i) t().cells[size_t(i)] = uint16_t(attr << 8 | ch);
  machine_mark_changed();
}

uint16_t bios_read_char_attr() {
  if (t().cursor_row >= hw::text_rows) return 0x0720;
  return cell(t().cursor_row, t().cursor_col);
}

void bios_put_cell(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || col < 0 || row >= hw::text_rows || col >= hw::text_cols) return;
  cell(row, col) = uint16_t(attr << 8 | ch);
  machine_mark_changed();
}
