// The help-file loader and page splitter on any file contents, then every page drawn.
#include "fuzz_support.h"
#include "help/help.h"
#include "platform/keyboard.h"
#include "state/program_paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_write("h99.hlp", data, size);
  paths.program_dir = fuzz_dir() + "/";
  if (load_help_file("h99.hlp")) {
    Window* page = open_window(wn_framed, 0, 0, 78, 23, 0x17, 0x17);
    if (page) {
      wn_wrap(page, 0);
      // Space goes a page forward; with no key left the machine answers Esc.
      for (int i = 1; i < help_reading.help_page_count && i < 15; ++i) machine_key_word(0x3920);
      show_help_pages(page);
      wn_close(page);
    }
  }
  free_help_file();
  paths.program_dir = KS_SHARE_DIR "/";
  return 0;
}
