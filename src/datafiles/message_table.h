// The message table: the texts and small record tables that the screens take by byte
// offset, read once at start-up from a scrambled data file.
#pragma once
#include <cstdint>
#include <string>

#include "datafiles/scramble.h"

inline constexpr int message_table_size = 12014;
extern uint8_t message_table[message_table_size];

// Reads and unscrambles the table, then wipes the file name from the keyboard layout.
// 0, or 3 after a failure shown in the error box.
int load_message_table();

// program_dir followed by the name hidden in the layout's table_name_field: its characters
// at positions 3, 6, 9, ... up to the first zero byte from position 2 on.
std::string message_table_path();

// The NUL-terminated text at `offset`.
inline const char* msg(int offset) {
  return reinterpret_cast<const char*>(message_table + offset);
}
// The signed 16-bit little-endian number at `offset` (rows and values of the record blocks).
inline int msg_word(int offset) {
  return int16_t(message_table[offset] | message_table[offset + 1] << 8);
}
