// Reading the history file for the report and writing its records as CSV.
#include "report/history_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/regular_open.h"
#include "report/report_files.h"
#include "stats/key_record_format.h"

// Turns the fixed-size binary records of the history into checked structures, and those into CSV
// lines. A file that cannot be opened or read sets `error`, while damage inside it goes to
// `faults` and the other records are kept. The column order here must match the format string in
// history_csv_line.
const char* const history_csv_header =
    "date,time,exercise,accuracy,net_wpm,chars_typed,net_words,wrong_keys,run_time,gross_wpm";

history_read read_history_file(const std::string& path) {
  history_read h;
  std::string bytes;
  if (int err = read_regular_file(path, bytes, longest_report_file); err != 0) {
    h.not_a_file = err == not_a_regular_file || err == EISDIR;
    h.error = err == ENOENT ? "there is no history yet (" + path + " does not exist)"
                            : "cannot read " + path + ": " + report_file_error(err);
    return h;
  }
  h.opened = true;
  size_t whole = bytes.size() / history_record_size;
  for (size_t i = 0; i < whole; ++i) {
    history_data r;
    std::memcpy(&r, bytes.data() + i * history_record_size, sizeof r);
    if (r.record_tag != history_tag || r.end_marker != history_end)
      h.faults.push_back("record " + std::to_string(i + 1) + " is damaged and left out");
    else
      h.records.push_back(r);
  }
  if (size_t rest = bytes.size() % history_record_size; rest != 0)
    h.notes.push_back("the file ends in " + std::to_string(rest) +
                      " bytes of a record cut off while it was written; they are left out");
  return h;
}

std::string history_csv_line(const history_data& r, const exercise_names& names) {
  // Times are packed as decimal digits: 90512 splits into 09:05:12, and a run_time of 215 prints
  // as 2:15.
  uint32_t date = uint32_t(r.run_date), time = uint32_t(r.time_of_day);
  int run = r.run_time;
  char text[200];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u,%02u:%02u:%02u,%s,%d,%d,%d,%d,%d,%d:%02d,%d",
                date / 10000, date / 100 % 100, date % 100, time / 10000, time / 100 % 100,
                time % 100, csv_quote(exercise_name(names, r.selection_code)).c_str(), r.accuracy,
                r.net_wpm, r.chars_done, r.net_words, r.error_count, run / 100, run % 100,
                r.gross_wpm);
  return text;
}
