#include "engine/typing_page_cursor.h"

#include "services/key_codes.h"

namespace {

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
  if (scan >= scan::f1 && scan <= scan::f5) {
    s.outcome = page_outcome::menu_key;
    return s;
  }
  switch (scan) {
    case scan::esc:
      s.outcome = page_outcome::end;
      s.keystroke = false;
      break;
    case scan::f10:
      s.outcome = page_outcome::restart;
      break;
    case scan::f7:
      s.outcome = page_outcome::switch_limit;
      break;
    case scan::f9:
      s.clear = true;
      s.to = {0, 0};
      break;
    case scan::home:
      col = 0;
      break;
    case scan::end:
      col = cols - 1;
      break;
    case scan::up:
      if (row > 0) --row;
      break;
    case scan::down:
      if (row < rows - 1) ++row;
      break;
    case scan::pgup:
      row = 0;
      break;
    case scan::pgdn:
      row = rows - 1;
      break;
    case scan::left:
      if (col > 0) --col;
      break;
    case scan::right:
      if (col < cols - 1) ++col;
      break;
    case scan::enter:
      next_row(s, rows);
      s.chars_done = 1;
      break;
    case scan::backspace:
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
    case scan::tab:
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
