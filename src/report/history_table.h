// HISTORY.HST as keystrelle-report reads it: every whole record of the file, oldest first,
// with a note for each part that is damaged.
#pragma once
#include <string>
#include <vector>

#include "report/exercise_names.h"
#include "stats/history_file.h"

struct history_read {
  bool opened = false;      // false: `error` says why the file cannot be read
  bool not_a_file = false;  // not opened: a folder, a pipe or a device stands there
  std::string error;
  std::vector<history_data> records;  // the sound records
  std::vector<std::string> faults;    // the records and bytes left out, and why
  std::vector<std::string> notes;     // a last record cut off by a crash, left out
};

// Reads every record (not only the newest 1000 that the program shows). A record without
// its tag or end marker, and bytes after the last whole record, are left out and noted.
history_read read_history_file(const std::string& path);

// The columns of the history line, as the CSV header.
extern const char* const history_csv_header;

// One record as a CSV line, without its line end: the date as YYYY-MM-DD, the times as
// hh:mm:ss and minutes:seconds, the exercise by its name.
std::string history_csv_line(const history_data& record, const exercise_names& names);
