// The settings and options loaders on any file contents: the first byte chooses the file.
#include "control/record_files.h"
#include "fuzz_support.h"
#include "state/settings_record.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool options = data[0] & 1;
  fuzz_write(options ? options_file_name : settings_file_name, data + 1, size - 1);
  settings_record = default_settings();
  options_record = default_options();
  options_image = default_options();
  settings_loaded = false;
  if (options) {
    load_options_file();
    fuzz_sink = strlen(options_record.user_name);
  } else if (load_settings_file() == 0) {
    // What the menus take from a loaded record must be terminated text.
    fuzz_sink = strlen(settings_record.drill_letters) + strlen(settings_record.own_text_name) +
                strlen(settings_record.exercise_file);
  }
  return 0;
}
