// The texts of an exercise file: the file's buffer cut at its "@TEXT@" separators.
#pragma once
#include <cstdint>

inline constexpr char paragraph_mark = 0x14;  // ends a line where it stands
inline constexpr int max_texts = 64;

struct text_entry {
  char* text;     // NUL-terminated, inside the text buffer of the reader
  int16_t taken;  // picked in the current cycle
};
extern text_entry text_table[max_texts];
extern int text_count;   // entries of text_table in use
extern int texts_taken;  // texts picked in the current cycle

// Cuts `buffer` in place into its texts and enters them in text_table: each text follows a
// separator (and one line feed after it); what stands before the first separator is not
// used, a buffer without one is a single text, and a 65th separator ends the 64th text.
// Returns the number of texts, also left in text_count; starts a new picking cycle.
int split_texts(char* buffer);
