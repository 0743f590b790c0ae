// The last text file read (an exercise file or the user's own text), NUL-terminated; the
// loaded texts point into it.
#pragma once
#include <vector>

struct text_file_state {
  // Replaced only by a successful read, so the texts of the file before stay usable when a
  // read fails.
  std::vector<char> text_buffer;
  // Compared whole by the tests of the reset.
  bool operator==(const text_file_state&) const = default;
};
extern text_file_state loaded_text_file;  // written by src/datafiles alone
