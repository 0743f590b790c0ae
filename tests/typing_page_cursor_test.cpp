// The keys of the Open Typing page, decided over plain values: the cursor's moves and their
// edges, what is written where, the scroll at the bottom, the margin bell, the counters, and
// the keys that end the page.
#include "engine/typing_page_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int rows = 20, cols = 78;  // the page's size
constexpr int esc = 1, backspace = 0x0E, tab = 0x0F, enter = 0x1C, key_a = 0x1E, f1 = 0x3B,
              f5 = 0x3F, f6 = 0x40, f7 = 0x41, f9 = 0x43, f10 = 0x44, home = 0x47, up = 0x48,
              pgup = 0x49, left = 0x4B, right = 0x4D, end = 0x4F, down = 0x50, pgdn = 0x51,
              insert = 0x52;

// A step in words, everything that differs from "nothing happens" named.
std::string describe(const page_step& s) {
  const char* outcomes[] = {"go on", "end", "restart", "switch limit", "menu key"};
  std::string d = outcomes[int(s.outcome)];
  d += " to " + std::to_string(s.to.row) + "," + std::to_string(s.to.col);
  if (s.clear) d += " clear";
  if (s.put_count > 0)
    d += " put " + std::to_string(s.put.row) + "," + std::to_string(s.put.col) + " x" +
         std::to_string(s.put_count) + (s.put_key ? " key" : " blank");
  if (s.scroll) d += " scroll";
  if (s.margin_bell) d += " bell";
  if (!s.keystroke) d += " no keystroke";
  if (s.chars_done != 0) d += " chars+" + std::to_string(s.chars_done);
  if (s.errors != 0) d += " errors+" + std::to_string(s.errors);
  return d;
}

TEST(TypingPageCursor, EachKeyAtItsEdges) {
  struct {
    int row, col, scan;
    const char* step;
  } cases[] = {
      // A typed character is written where the cursor was, and the cursor moves on.
      {0, 0, key_a, "go on to 0,1 put 0,0 x1 key chars+1"},
      {4, 66, key_a, "go on to 4,67 put 4,66 x1 key chars+1"},
      {4, 67, key_a, "go on to 4,68 put 4,67 x1 key bell chars+1"},  // the 68th character
      {4, 68, key_a, "go on to 4,69 put 4,68 x1 key chars+1"},
      {4, 77, key_a, "go on to 5,0 put 4,77 x1 key chars+1"},            // the last column
      {19, 77, key_a, "go on to 19,0 put 19,77 x1 key scroll chars+1"},  // the last place
      // Keys outside F1-F5 without a character are typed too (their character is 0).
      {2, 3, insert, "go on to 2,4 put 2,3 x1 key chars+1"},
      {2, 3, f6, "go on to 2,4 put 2,3 x1 key chars+1"},
      // A character without a scan code (keyed in with Alt and the keypad) is typed as well.
      {2, 3, 0, "go on to 2,4 put 2,3 x1 key chars+1"},
      // Enter: the start of the next row; on the last row the page scrolls.
      {5, 30, enter, "go on to 6,0 chars+1"},
      {19, 10, enter, "go on to 19,0 scroll chars+1"},
      // Backspace blanks the place it goes back to, and counts as an error.
      {5, 30, backspace, "go on to 5,29 put 5,29 x1 blank errors+1"},
      {5, 0, backspace, "go on to 4,77 put 4,77 x1 blank errors+1"},
      {0, 0, backspace, "go on to 0,77 put 0,77 x1 blank errors+1"},
      // Tab blanks up to the next multiple of 8, never into the last column.
      {2, 5, tab, "go on to 2,8 put 2,5 x3 blank chars+1"},
      {2, 8, tab, "go on to 2,16 put 2,8 x8 blank chars+1"},
      {2, 75, tab, "go on to 2,77 put 2,75 x2 blank chars+1"},
      {2, 77, tab, "go on to 2,77 chars+1"},
      // The cursor keys, held inside the page.
      {4, 40, home, "go on to 4,0"},
      {4, 40, end, "go on to 4,77"},
      {4, 5, up, "go on to 3,5"},
      {0, 5, up, "go on to 0,5"},
      {4, 5, down, "go on to 5,5"},
      {19, 5, down, "go on to 19,5"},
      {7, 9, pgup, "go on to 0,9"},
      {7, 9, pgdn, "go on to 19,9"},
      {4, 5, left, "go on to 4,4"},
      {4, 0, left, "go on to 4,0"},
      {4, 5, right, "go on to 4,6"},
      {4, 77, right, "go on to 4,77"},
      // F9 clears the page and starts it again at the top.
      {7, 9, f9, "go on to 0,0 clear"},
      // The keys that end the page; only Esc is not counted as a keystroke.
      {7, 9, esc, "end to 7,9 no keystroke"},
      {7, 9, f10, "restart to 7,9"},
      {7, 9, f7, "switch limit to 7,9"},
      {7, 9, f1, "menu key to 7,9"},
      {7, 9, f5, "menu key to 7,9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.scan) + " at " + std::to_string(c.row) + "," +
                 std::to_string(c.col));
    EXPECT_EQ(describe(typing_page_key({c.row, c.col}, rows, cols, c.scan)), c.step);
  }
}

}  // namespace
