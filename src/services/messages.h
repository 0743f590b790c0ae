// The message table in memory: the texts and small record tables that the screens take by
// byte offset. datafiles/message_table.h reads it in at start-up.
#pragma once
#include <cstdint>

#include "state/message_table_state.h"

// The NUL-terminated text at `offset`.
inline const char* msg(int offset) {
  return reinterpret_cast<const char*>(message_table + offset);
}
// The signed 16-bit little-endian number at `offset` (rows and values of the record blocks).
inline int msg_word(int offset) {
  return int16_t(message_table[offset] | message_table[offset + 1] << 8);
}
