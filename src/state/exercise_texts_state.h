// The texts of the loaded exercise file and the cycle in which they are picked.
#pragma once
#include <cstdint>

inline constexpr int max_texts = 64;

struct text_entry {
  char* text = nullptr;  // NUL-terminated, inside the text buffer of the reader
  int16_t taken = 0;     // picked in the current cycle
  // Compared whole by the tests of the reset.
  bool operator==(const text_entry&) const = default;
};

struct exercise_texts_state {
  text_entry text_table[max_texts] = {};
  int text_count = 0;   // entries of text_table in use
  int texts_taken = 0;  // texts picked in the current cycle
  // Compared whole by the tests of the reset.
  bool operator==(const exercise_texts_state&) const = default;
};
extern exercise_texts_state exercise_texts;  // written by src/datafiles alone
