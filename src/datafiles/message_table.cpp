// The message table.
#include "datafiles/message_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "datafiles/printf_conversions.h"
#include "datafiles/record_io.h"
#include "message_offsets.h"
#include "services/error_box.h"
#include "services/shown_path.h"
#include "state/program_paths.h"

namespace {
constexpr int name_step = 3, max_name_length = 11;
}

std::string message_table_name(const char (&field)[table_name_size]) {
  std::string name;
  for (int i = 2; i < table_name_size && field[i] != '\0'; ++i)
    if (i % name_step == 0 && int(name.size()) < max_name_length) name += field[i];
  return name;
}

std::string message_table_path(const layout_header& layout) {
  return paths.program_dir + message_table_name(layout.table_name_field);
}

int load_message_table(const layout_header& layout) {
  std::string path = message_table_path(layout);
  // Read into a copy, so that a failed read leaves the table as it was.
  std::vector<uint8_t> stored(message_table_size);
  if (record_io(record_messages, record_read, path, stored.data(), message_table_size) != 0)
    return 3;
  unscramble_table(stored.data(), stored.size());
  stored.back() = 0;  // every text ends inside the table, whatever the file holds
  // The texts are printf formats: one whose conversions take other arguments than its
  // caller passes would read past them, so such a table is damaged.
  for (const messages::text_conversions& t : messages::text_formats) {
    std::string why;
    auto kinds = printf_conversions(reinterpret_cast<const char*>(stored.data()) + t.offset, why);
    if (!kinds || *kinds != t.kinds) {
      error_box("Message table is damaged\nat its text %d:\n  %s", t.offset,
                shown_path(path).c_str());
      return 3;
    }
  }
  std::memcpy(message_table, stored.data(), stored.size());
  return 0;
}

void put_message_word(int offset, int value) {
  message_table[offset] = uint8_t(value & 0xFF);
  message_table[offset + 1] = uint8_t(value >> 8 & 0xFF);
}

void replace_message_texts(const std::string& texts) {
  std::memcpy(message_table, texts.data(), std::min(texts.size(), sizeof message_table));
}
