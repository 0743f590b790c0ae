// The history loader on any file contents, and the line of every record it loads.
#include "fuzz_support.h"
#include "stats/history_file.h"
#include "stats/performance_history.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_write("HISTORY.HST", data, size);
  if (load_history()) {
    for (int i = 0; i < saved_history.history_count; ++i)
      fuzz_sink = fuzz_sink + strlen(format_history_line(saved_history.history_records[i]));
    fuzz_sink = fuzz_sink + history_print_text().size();
  }
  free_history();
  return 0;
}
