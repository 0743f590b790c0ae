// The text reader on any file contents, its texts split and picked, cut into lines of
// every width, and typed through in the exercise window, right and wrong, forward and back.
#include "datafiles/exercise_texts.h"
#include "datafiles/text_file.h"
#include "engine/drill_set.h"
#include "engine/exercise_window.h"
#include "engine/line_builder.h"
#include "engine/text_picking.h"
#include "fuzz_support.h"
#include "state/settings_record.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  settings_record = default_settings();
  settings_record.quiet_mode = 1;
  build_typable_chars();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint8_t flags = data[0], width = data[1];
  settings_record.word_wrap = flags & 1;
  std::string path = fuzz_write("fuzz.typ", data + 2, size - 2);
  if (!read_text_file(path)) return 0;
  // Lines of a width from the input, over every text.
  for (int t = 0; t < exercise_texts.text_count; ++t) {
    restart_line_builder();
    int lines = 0;
    while (build_line(exercise_texts.text_table[t].text, width % 90) && ++lines < 10000) {
    }
  }
  // The window of an advanced exercise, typed to its end or for a while.
  if (setup_exercise_window(8, 3, 80, 0, 4, 7) == 0) {
    int steps = 0;
    for (uint8_t ch = advance_cursor(1, 0); ch && steps < 20000; ++steps) {
      int choice = steps % 7 == 3 ? -1 : 1;
      ch = advance_cursor(choice, (flags >> 1) & 1 && steps % 5 == 0);
    }
    setup_exercise_window(8, 3, 60, 10, 3, 6);  // the same text again, narrower
    for (int i = 0; i < 200 && advance_cursor(1, 0); ++i) {
    }
    free_exercise_window();
  }
  return 0;
}
