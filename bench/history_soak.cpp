// Long use of the readers and the history: a history file of a million records opened and
// its newest 1000 lines made (the time is printed), then many cycles of what a long session
// does to the files — a saved run appended (the history growing past 1000 records), the
// history loaded, formatted and printed, an exercise file read, split and laid out in the
// exercise window, a help file loaded — with the resident memory printed along the way.
// Run it in a KS_SANITIZE build too, where LeakSanitizer checks the end.
//   history_soak [cycles]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/layout_loading.h"
#include "datafiles/message_table.h"
#include "datafiles/text_file.h"
#include "engine/drill_set.h"
#include "engine/exercise_window.h"
#include "help/help.h"
#include "keyboard/layout.h"
#include "platform/machine.h"
#include "platform/textwin.h"
#include "state/program_paths.h"
#include "state/settings_record.h"
#include "stats/history_file.h"
#include "stats/performance_history.h"

namespace fs = std::filesystem;

namespace {

long resident_kib() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

history_data a_record(int i) {
  return {history_tag,
          40,
          uint8_t(30 + i % 20),
          42,
          97,
          uint8_t(1 + i % 15),
          300,
          300,
          310,
          3,
          60,
          130,
          20260105,
          93000 + i % 60,
          history_end};
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = argc > 1 ? std::atoi(argv[1]) : 3000;
  fs::path share = fs::canonical(fs::path(argv[0])).parent_path() / "../share/keystrelle";
  std::string error;
  if (!machine_start(nullptr, (share / "font8x16.psf").string(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  wn_reset_library();
  paths.program_dir = fs::canonical(share).string() + "/";
  std::snprintf(paths.keyboard_name, keyboard_name_size, "%s", "vgakybd");
  if (load_keyboard_layout() != 0 || load_layout_message_table() != 0) return 1;
  settings_record = default_settings();
  settings_record.quiet_mode = 1;
  build_typable_chars();

  std::string tmpl = (fs::temp_directory_path() / "ks-soak-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  paths.data_dir = tmpl;

  // A million records.
  {
    std::vector<history_data> all(1000000);
    for (size_t i = 0; i < all.size(); ++i) all[i] = a_record(int(i));
    std::ofstream(tmpl + "/HISTORY.HST", std::ios::binary)
        .write(reinterpret_cast<const char*>(all.data()),
               std::streamsize(all.size() * sizeof all[0]));
  }
  auto t = std::chrono::steady_clock::now();
  bool loaded = load_history();
  size_t chars = 0;
  for (int i = 0; loaded && i < saved_history.history_count; ++i)
    chars += std::strlen(format_history_line(saved_history.history_records[i]));
  std::printf(
      "history of 1,000,000 records: newest %d loaded and formatted in %.2f ms (%zu chars)\n",
      saved_history.history_count, ms_since(t), chars);
  free_history();
  fs::remove(tmpl + "/HISTORY.HST");

  // The session.
  options_record = default_options();
  options_record.save_statistics_flag = 1;
  std::string exercise = paths.program_dir + "ks33.typ";
  long first = 0;
  t = std::chrono::steady_clock::now();
  for (int c = 1; c <= cycles; ++c) {
    history_record = a_record(c);
    if (append_history() != 0) return 1;
    if (load_history()) chars += history_print_text().size();
    free_history();
    if (!read_text_file(exercise)) return 1;
    if (setup_exercise_window(8, 3, 80, 0, 4, 7) != 0) return 1;
    free_exercise_window();
    if (!load_help_file("h01.hlp")) return 1;
    free_help_file();
    if (c == 100) first = resident_kib();
    if (c % (cycles / 5 > 0 ? cycles / 5 : 1) == 0)
      std::printf("cycle %5d: history %d records on disk, resident %ld KiB\n", c,
                  int(fs::file_size(tmpl + "/HISTORY.HST") / history_record_size), resident_kib());
  }
  std::printf("%d cycles in %.0f ms; resident memory from cycle 100 to the end: %+ld KiB\n", cycles,
              ms_since(t), resident_kib() - first);
  fs::remove_all(tmpl);
  machine_stop();
  return 0;
}
