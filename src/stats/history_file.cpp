// Appending to the history file and reading its newest records back.
#include "stats/history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "datafiles/record_io.h"
#include "datafiles/regular_file.h"
#include "message_offsets.h"
#include "platform/dos.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "services/messages.h"
#include "services/shown_path.h"
#include "state/settings_record.h"

namespace {

void build_history_path() {
  if (saved_history.history_path.empty())
    saved_history.history_path = data_file_path("HISTORY.HST");
}

void show(int text) {
  error_box(msg(text), shown_path(saved_history.history_path).c_str());
}

}  // namespace

int append_history() {
  if (!options_record.save_statistics_flag) return 0;
  build_history_path();
  return record_io(record_history, record_append, saved_history.history_path, &history_record,
                   history_record_size);
}

bool load_history() {
  free_history();
  build_history_path();
  // Not waiting on a pipe or a device: it holds no history, as a file not made yet. A
  // folder fails its read below, with that box.
  int fd = open(saved_history.history_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    report_device_error(err);
    if (err == EACCES) show(messages::history_access_denied);
    if (err == EMFILE || err == ENFILE) show(messages::history_too_many_files);
    return false;  // above all a file not made yet: nothing saved so far
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    close(fd);
    return false;
  }
  long long n = st.st_size / history_record_size;  // a partial record at the end is ignored
  if (n == 0) {
    close(fd);
    return false;
  }
  long long skip = n > history_max_records ? n - history_max_records : 0;
  n -= skip;
  if (lseek(fd, off_t(skip * history_record_size), SEEK_SET) < 0) {
    report_device_error(errno);
    show(messages::history_seek_failed);
    close(fd);
    return false;
  }
  saved_history.history_records = new (std::nothrow) history_data[size_t(n)]();
  if (!saved_history.history_records) {
    show(messages::history_no_memory);
    close(fd);
    return false;
  }
  int err;
  long got = read_fully(fd, reinterpret_cast<char*>(saved_history.history_records),
                        long(n) * history_record_size, err);
  close(fd);
  if (err != 0) report_device_error(err);
  // A file that shrank while it was read gives the whole records that arrived.
  n = got / history_record_size;
  if (err != 0 || n == 0) {
    show(messages::history_read_failed);
    free_history();
    return false;
  }
  saved_history.history_count = int16_t(n);
  return true;
}

void free_history() {
  free_history_records();
}
