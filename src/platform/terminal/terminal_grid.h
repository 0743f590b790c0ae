// The terminal's screen as the front end writes it: cells of one character in two colours.
#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

struct TermCell {
  char32_t ch = U' ';
  uint32_t fg = 0xAAAAAA;  // 0x00RRGGBB
  uint32_t bg = 0x000000;
  bool blink = false;
  uint8_t unused[3] = {};  // every byte defined: rows of cells compare as memory
  friend bool operator==(const TermCell&, const TermCell&) = default;
};
static_assert(sizeof(TermCell) == 16 && std::has_unique_object_representations_v<TermCell>);

struct TermGrid {
  int cols = 0, rows = 0;
  std::vector<TermCell> cells;           // row by row
  int cursor_row = -1, cursor_col = -1;  // -1: no cursor shown
  bool cursor_block = false;             // a block cursor, else an underline
  // Every cell changed since the writer last took the grid lies in the rows
  // [touched_lo, touched_hi) and the columns [touched_left, touched_right): it looks at only
  // those. Whoever changes cells touches them.
  int touched_lo = 0, touched_hi = INT_MAX, touched_left = 0, touched_right = INT_MAX;

  void resize(int c, int r) {
    cols = c;
    rows = r;
    cells.assign(size_t(c) * size_t(r), TermCell{});
    touch_all();
  }
  void touch(int row, int col) {
    touched_lo = std::min(touched_lo, row);
    touched_hi = std::max(touched_hi, row + 1);
    touched_left = std::min(touched_left, col);
    touched_right = std::max(touched_right, col + 1);
  }
  void touch_all() {
    touched_lo = touched_left = 0;
    touched_hi = touched_right = INT_MAX;
  }
  void untouch() {
    touched_lo = touched_left = INT_MAX;
    touched_hi = touched_right = 0;
  }
  TermCell& at(int row, int col) { return cells[size_t(row) * size_t(cols) + size_t(col)]; }
  const TermCell& at(int row, int col) const {
    return cells[size_t(row) * size_t(cols) + size_t(col)];
  }
  // Whether row `row` is the same in both grids (of one size).
  bool same_row(const TermGrid& o, int row) const {
    return std::memcmp(&at(row, 0), &o.at(row, 0), size_t(cols) * sizeof(TermCell)) == 0;
  }
};
