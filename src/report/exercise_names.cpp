// Reading the exercise names from the message table.
#include "report/exercise_names.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "datafiles/message_table.h"
#include "datafiles/scramble.h"
#include "message_offsets.h"
#include "platform/cp437.h"
#include "platform/regular_open.h"
#include "report/report_files.h"
#include "state/layout_record.h"
#include "state/program_paths.h"

namespace {

// Loads the exercise names in two hops: the layout file's header names the message table, and that
// table, once unscrambled in memory, holds sixteen fixed-width names. A failed load leaves `names`
// empty and sets `error`, and the lookup then falls back on the bare selection number.
constexpr int name_size = 14, last_selection_code = 15;

std::string read_whole(const std::string& path) {
  std::string bytes;
  read_regular_file(path, bytes, longest_report_file);  // a pipe or a device gives nothing
  return bytes;
}

}  // namespace

exercise_names load_exercise_names(const std::string& program_dir) {
  exercise_names table;
  std::string layout_path = program_dir + "vgakybd.fil";
  std::string layout = read_whole(layout_path);
  if (layout.size() < sizeof(layout_header)) {
    table.error = "cannot read " + layout_path;
    return table;
  }
  auto header = std::make_unique<layout_header>();
  std::memcpy(header.get(), layout.data(), sizeof(layout_header));
  std::string name = message_table_name(header->table_name_field);
  std::string table_path = program_dir + name;
  std::string stored = read_whole(table_path);
  if (name.empty() || stored.size() != size_t(message_table_size)) {
    table.error = "cannot read the message table " + table_path;
    return table;
  }
  unscramble_table(reinterpret_cast<uint8_t*>(stored.data()), stored.size());
  for (int code = 0; code <= last_selection_code; ++code) {
    const char* text = stored.data() + messages::exercise_names + name_size * code;
    // Code 3 starts 42 bytes into the names. At most 13 of the 14 bytes are taken, so a field
    // without a zero byte cannot run into the next.
    table.names.push_back(cp437_to_utf8(std::string(text, strnlen(text, name_size - 1))));
  }
  return table;
}

std::string exercise_name(const exercise_names& table, int code) {
  if (table.names.empty()) return "selection " + std::to_string(code);
  return table.names[size_t(code >= 1 && code <= last_selection_code ? code : 0)];
}
