// What one key does on the free page of Open Typing: where the cursor goes, what is written
// and where, whether the page scrolls, which counters grow, and whether the page ends. The
// page loop does the drawing; this only decides, over plain values.
#pragma once

// The cursor on the page; rows and columns count from 0 inside the page.
struct page_cursor {
  int row, col;
};

enum class page_outcome {
  go_on,         // the page goes on with the cursor at `to`
  end,           // Esc
  restart,       // F10: the page again
  switch_limit,  // F7: the time limit is switched, then the page again
  menu_key,      // F1-F5
};

struct page_step {
  page_outcome outcome = page_outcome::go_on;
  page_cursor to{};    // the cursor after the key
  bool clear = false;  // F9: the page is cleared before anything else
  // `put_count` characters written left to right from `put`: the key's own character when
  // `put_key`, else spaces. Written before the page scrolls.
  page_cursor put{};
  int put_count = 0;
  bool put_key = false;
  bool scroll = false;       // the page scrolls up one line; the cursor stays on the last row
  bool margin_bell = false;  // ten columns are left on the row
  bool keystroke = true;     // counts as a keystroke (Esc does not)
  int chars_done = 0;        // added to chars_done
  int errors = 0;            // added to error_count: a correction counts as an error
};

// The step for the key with scan code `scan`, from cursor `at` on a page of `rows` x `cols`.
page_step typing_page_key(page_cursor at, int rows, int cols, int scan);
