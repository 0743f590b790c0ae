// Noting the keystrokes of a run and appending them to the key record.
#include "stats/key_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "services/error_box.h"
#include "services/program_paths.h"
#include "state/settings_record.h"
#include "stats/key_record_format.h"

namespace {

struct keystroke {
  uint8_t expected, typed;
  uint32_t ms;  // since the key before
};

constexpr int last_noting_kind = 2;  // drills 0, word and sentence exercises 1 and 2

std::vector<keystroke> run_keys;
uint64_t last_key_ms = 0;

// The run's lines, stamped with the local date and time of now.
std::string run_lines() {
  DosDate d = dos_date();
  DosTime t = dos_time();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d,%02d:%02d:%02d,%d,", d.year, d.month, d.day,
                t.hour, t.minute, t.second, settings_record.selection_code);
  std::string lines;
  for (const keystroke& k : run_keys)
    lines += stamp + csv_quote(key_field(k.expected)) + "," + csv_quote(key_field(k.typed)) + "," +
             std::to_string(k.ms) + "\n";
  return lines;
}

// Writes all of `text` at the end of the open file; on a failure the file is cut back to
// `before` bytes, so that no part of a line stays. 0, or the errno of the failure.
int append_whole(int fd, const std::string& text, off_t before) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      if (ftruncate(fd, before) != 0) {
        // The part written stays; the reader skips a line that is not whole.
      }
      return err;
    }
    done += size_t(n);
  }
  return 0;
}

int write_failed(int err) {
  report_device_error(err);
  error_box("%s\ncould not be written:\n%s", key_record_file_name, std::strerror(err));
  return 3;
}

}  // namespace

void key_record_start() {
  run_keys.clear();
}

void key_record_note(uint8_t expected, uint8_t typed) {
  uint64_t now = millis_since_start();
  // The wait before the first key (the get-ready signs, the user's own pause) is no time
  // of that key.
  uint32_t ms = run_keys.empty() ? 0 : uint32_t(now - last_key_ms);
  run_keys.push_back({expected, typed, ms});
  last_key_ms = now;
}

void key_record_pass() {
  last_key_ms = millis_since_start();
}

int append_key_record() {
  // The keys are written with their run or not at all: none is kept for a later run. Only
  // drills and window exercises note their keys; the keys left from one of them are not the
  // keys of a timed exercise saved after it.
  bool wanted = options_record.save_statistics_flag && !run_keys.empty() &&
                settings_record.exercise_kind >= 0 &&
                settings_record.exercise_kind <= last_noting_kind;
  std::string text = wanted ? run_lines() : std::string();
  run_keys.clear();
  if (!wanted) return 0;
  make_data_dir();
  std::string path = data_file_path(key_record_file_name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return write_failed(errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return write_failed(err);
  }
  off_t before = st.st_size;
  if (before == 0) {
    text = std::string(key_record_header) + "\n" + text;
  } else {
    // A file that does not end its last line (cut off by something else) gets the line
    // ended first, so that the new lines stay whole.
    char last = '\n';
    if (pread(fd, &last, 1, before - 1) == 1 && last != '\n') text = "\n" + text;
  }
  int err = append_whole(fd, text, before);
  if (close(fd) != 0 && err == 0) err = errno;
  return err ? write_failed(err) : 0;
}
