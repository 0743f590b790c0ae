// Noting the keystrokes of a run and appending them to the key record.
#include "stats/key_record.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datafiles/regular_file.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "state/settings_record.h"
#include "state/statistics_state.h"
#include "stats/key_record_format.h"

namespace {

constexpr int last_noting_kind = 2;  // drills 0, word and sentence exercises 1 and 2

// The run's lines, stamped with the local date and time of now.
std::string run_lines() {
  DosDate d = dos_date();
  DosTime t = dos_time();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d,%02d:%02d:%02d,%d,", d.year, d.month, d.day,
                t.hour, t.minute, t.second, settings_record.selection_code);
  std::string lines;
  for (const noted_keystroke& k : statistics_work.run_keys)
    lines += stamp + csv_quote(key_field(k.expected)) + "," + csv_quote(key_field(k.typed)) + "," +
             std::to_string(k.ms) + "\n";
  return lines;
}

// The run's lines after the whole lines of the file: a last line that a crash left without
// its end goes first, and a file that holds no whole line begins with the header.
append_plan after_whole_lines(int fd, long length, void* context) {
  const std::string& lines = *static_cast<std::string*>(context);
  long keep = length;
  char chunk[512];
  while (keep > 0) {
    long from = keep > long(sizeof chunk) ? keep - long(sizeof chunk) : 0;
    ssize_t n = pread(fd, chunk, size_t(keep - from), from);
    if (n != keep - from) break;  // unreadable: the file is kept as it is
    const void* end = memrchr(chunk, '\n', size_t(n));
    if (end) {
      keep = from + (static_cast<const char*>(end) - chunk) + 1;
      break;
    }
    keep = from;
  }
  if (keep == 0) return {0, std::string(key_record_header) + "\n" + lines};
  return {keep, lines};
}

int write_failed(int err) {
  report_device_error(err);
  error_box("%s\ncould not be written:\n%s", key_record_file_name, std::strerror(err));
  return 3;
}

}  // namespace

void key_record_start() {
  statistics_work.run_keys.clear();
}

void key_record_note(uint8_t expected, uint8_t typed) {
  uint64_t now = millis_since_start();
  // The wait before the first key (the get-ready signs, the user's own pause) is no time
  // of that key.
  uint32_t ms = statistics_work.run_keys.empty() ? 0 : uint32_t(now - statistics_work.last_key_ms);
  statistics_work.run_keys.push_back({expected, typed, ms});
  statistics_work.last_key_ms = now;
}

void key_record_pass() {
  statistics_work.last_key_ms = millis_since_start();
}

int append_key_record() {
  // The keys are written with their run or not at all: none is kept for a later run. Only
  // drills and window exercises note their keys; the keys left from one of them are not the
  // keys of a timed exercise saved after it.
  bool wanted = options_record.save_statistics_flag && !statistics_work.run_keys.empty() &&
                settings_record.exercise_kind >= 0 &&
                settings_record.exercise_kind <= last_noting_kind;
  std::string text = wanted ? run_lines() : std::string();
  statistics_work.run_keys.clear();
  if (!wanted) return 0;
  make_data_dir();
  append_result a = append_file(data_file_path(key_record_file_name), after_whole_lines, &text);
  return a.err ? write_failed(a.err) : 0;
}
