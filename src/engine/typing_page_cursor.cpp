#include "engine/typing_page_cursor.h"

namespace {

constexpr int scan_esc = 1, scan_backspace = 0x0E, scan_tab = 0x0F, scan_enter = 0x1C,
              scan_f1 = 0x3B, scan_f5 = 0x3F, scan_f7 = 0x41, scan_f9 = 0x43, scan_f10 = 0x44,
              scan_home = 0x47, scan_up = 0x48, scan_pgup = 0x49, scan_left = 0x4B,
              scan_right = 0x4D, scan_end = 0x4F, scan_down = 0x50, scan_pgdn = 0x51;
constexpr int tab_width = 8, margin_columns = 10;

// Column 0 of the next row; past the bottom the page scrolls up and the cursor stays there.
void next_row(page_step& s, int rows) {
  s.to.col = 0;
  if (++s.to.row < rows) return;
  s.to.row = rows - 1;
  s.scroll = true;
}

}  // namespace

page_step typing_page_key(page_cursor at, int rows, int cols, int scan) {
  page_step s;
  s.to = at;
  int& row = s.to.row;
  int& col = s.to.col;
  if (scan >= scan_f1 && scan <= scan_f5) {
    s.outcome = page_outcome::menu_key;
    return s;
  }
  switch (scan) {
    case scan_esc:
      s.outcome = page_outcome::end;
      s.keystroke = false;
      break;
    case scan_f10:
      s.outcome = page_outcome::restart;
      break;
    case scan_f7:
      s.outcome = page_outcome::switch_limit;
      break;
    case scan_f9:
      s.clear = true;
      s.to = {0, 0};
      break;
    case scan_home:
      col = 0;
      break;
    case scan_end:
      col = cols - 1;
      break;
    case scan_up:
      if (row > 0) --row;
      break;
    case scan_down:
      if (row < rows - 1) ++row;
      break;
    case scan_pgup:
      row = 0;
      break;
    case scan_pgdn:
      row = rows - 1;
      break;
    case scan_left:
      if (col > 0) --col;
      break;
    case scan_right:
      if (col < cols - 1) ++col;
      break;
    case scan_enter:
      next_row(s, rows);
      s.chars_done = 1;
      break;
    case scan_backspace:
      // Back one place, from the left edge to the end of the row above; the place is blanked.
      if (col > 0) {
        --col;
      } else {
        col = cols - 1;
        if (row > 0) --row;
      }
      s.put = s.to;
      s.put_count = 1;
      s.errors = 1;
      break;
    case scan_tab:
      // Blanks up to the next multiple of 8; the last column is never written.
      s.put = at;
      if (col < cols - 1) {
        do ++col;
        while (col % tab_width != 0 && col < cols - 1);
      }
      s.put_count = col - at.col;
      s.chars_done = 1;
      break;
    default:
      // Every other key writes its character, 0 for a key without one.
      s.put = at;
      s.put_count = 1;
      s.put_key = true;
      s.chars_done = 1;
      if (++col > cols - 1) next_row(s, rows);
      s.margin_bell = cols - col == margin_columns;
  }
  return s;
}
