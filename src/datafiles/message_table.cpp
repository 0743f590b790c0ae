// The message table.
#include "datafiles/message_table.h"

#include <array>
#include <cstring>

#include "control/startup.h"
#include "datafiles/record_io.h"
#include "keyboard/layout.h"

uint8_t message_table[message_table_size];

namespace {
constexpr int name_step = 3, max_name_length = 11;
}

std::string message_table_path() {
  const char* field = keyboard_layout.table_name_field;
  std::string name;
  for (int i = 2; i < table_name_size && field[i] != '\0'; ++i)
    if (i % name_step == 0 && int(name.size()) < max_name_length) name += field[i];
  return program_dir + name;
}

int load_message_table() {
  std::string path = message_table_path();
  // Read into a copy, so that a failed read leaves the table as it was.
  static std::array<uint8_t, message_table_size> stored;
  if (record_io(record_messages, record_read, path, stored.data(), message_table_size) != 0)
    return 3;
  unscramble_table(stored.data(), stored.size());
  stored.back() = 0;  // every text ends inside the table, whatever the file holds
  std::memcpy(message_table, stored.data(), stored.size());
  std::memset(keyboard_layout.table_name_field, 0, table_name_size);
  return 0;
}
