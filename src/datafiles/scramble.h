// How the message-table file is stored: its bytes exchanged in pairs, combined with one
// constant and reversed. The program and the tool that writes the file share this header,
// so both use the same constant.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

inline constexpr uint8_t message_scramble_key = 0xA7;

// The bytes as stored in the file turned into the table.
inline void unscramble_table(uint8_t* table, size_t n) {
  for (size_t i = 0; i + 1 < n; ++i) {
    if (i % 2 == 0) std::swap(table[i], table[i + 1]);
    table[i] ^= message_scramble_key;  // the last byte is not combined
  }
  if (n > 2) std::reverse(table, table + (n - 2));  // the last two bytes stay in place
}

// The inverse: the table turned into the bytes to store.
inline void scramble_table(uint8_t* table, size_t n) {
  if (n > 2) std::reverse(table, table + (n - 2));
  for (size_t i = n - 1; i-- > 0;) {
    table[i] ^= message_scramble_key;
    if (i % 2 == 0) std::swap(table[i], table[i + 1]);
  }
}
