// Blocks of fixed-size records in the message table: lines of text, and texts placed at
// a row and column. A record's text ends at its NUL or at the end of the record, and
// nothing is read past the end of the table.
#pragma once
#include <string>
#include <vector>

// The text of record `index` of a block of `record_size`-byte lines at `offset`.
std::string block_line(int offset, int record_size, int index);

// Lines of a block up to the first empty one; with `first_always`, line 0 is taken even
// when it is empty.
std::vector<std::string> block_lines(int offset, int record_size, bool first_always);

// A block of records of row (16-bit), column (16-bit) and text, ended by a row of 99; the
// first record is always taken.
struct placed_text {
  int row, col;
  std::string text;
};
std::vector<placed_text> placed_texts(int offset, int record_size);
