// The message-table loader on any file contents, then every text and word of the table as
// the screens take them.
#include "fuzz_support.h"
#include "state/program_paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_write("table.msg", data, size);
  // The loader finds the file by the name hidden in the layout's field.
  std::memset(keyboard_layout.table_name_field, 0, table_name_size);
  const char name[] = "table.msg";
  for (int i = 0; name[i]; ++i) keyboard_layout.table_name_field[3 * (i + 1)] = name[i];
  for (int i = 2; i < 3 * 10; ++i)
    if (i % 3 != 0) keyboard_layout.table_name_field[i] = 'x';
  std::string saved = paths.program_dir;
  paths.program_dir = fuzz_dir() + "/";
  if (load_message_table(keyboard_layout) == 0) {
    size_t total = 0;
    for (int off = 0; off < message_table_size; ++off) total += strlen(msg(off));
    for (int off = 0; off + 1 < message_table_size; off += 2) total += size_t(msg_word(off) & 1);
    fuzz_sink = total;
  }
  paths.program_dir = saved;
  return 0;
}
