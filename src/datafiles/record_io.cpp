// Whole-record file access with the file error messages.
#include "datafiles/record_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "datafiles/regular_file.h"
#include "platform/dos.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "services/shown_path.h"

namespace {

constexpr int result_failed = 3, result_missing = 99;

// The settings and options files count as read once six bytes have arrived, as they
// always have: the fields past the end of a short file keep the values they had. Every
// other record must arrive whole.
constexpr int short_record_minimum = 6;
bool lenient_kind(int kind) {
  return kind == record_settings || kind == record_options;
}

// The files of the data directory, which is made when first written.
bool data_dir_kind(int kind) {
  return kind != record_messages;
}

void show(const char* format, const std::string& path) {
  error_box(format, shown_path(path).c_str());
}

// Makes the data folder for a file to be made in it; false when there was nothing to make.
bool make_folder_for(int kind, const std::string& path) {
  if (!data_dir_kind(kind) || path.rfind(paths.data_dir + "/", 0) != 0) return false;
  make_data_dir();
  return true;
}

int read_record(int kind, const std::string& path, char* buffer, int size) {
  // A directory does not open as a file, as under DOS; nor does a pipe or a device.
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0) {
    int err = errno;
    if (lenient_kind(kind)) return result_missing;
    report_device_error(err);
    switch (dos_error_from_errno(err)) {
      case dos_access_denied:
        show("PATH/SHARE error during READ for\n %s", path);
        break;
      case dos_too_many_files:
        show("No FILE handles for READ,\nUnable to open\n  %s", path);
        break;
      default:
        show("Path not found for READ,\nUnable to open\n  %s", path);
    }
    return result_failed;
  }
  int err;
  long got = read_fully(fd, buffer, size, err);
  bool done = err == 0 && (got == size || (lenient_kind(kind) && got >= short_record_minimum));
  if (!done) {
    if (err != 0) report_device_error(err);
    if (err != 0 && dos_error_from_errno(err) == dos_bad_handle)
      show("Invalid FILE Handle for READ of\n  %s", path);
    else if (err == 0 && got >= short_record_minimum)
      show("File is too short to use.\n %s", path);
    else
      show("File is empty! Please delete.\n %s", path);
  }
  close(fd);
  return done ? 0 : result_failed;
}

void show_open_failure(int err, const std::string& path) {
  report_device_error(err);
  switch (dos_error_from_errno(err)) {
    case dos_access_denied:
      show("PATH/SHARE error during CREATE for\n %s", path);
      break;
    case dos_too_many_files:
      show("No FILE handles,\nUnable to CREATE\n  %s", path);
      break;
    default:
      show("Path not found,\nUnable to CREATE\n  %s", path);
  }
}

void show_write_failure(int err, const std::string& path) {
  if (err != 0) report_device_error(err);
  switch (err != 0 ? dos_error_from_errno(err) : dos_other) {
    case dos_bad_handle:
      show("Invalid FILE Handle for\n %s", path);
      break;
    case dos_no_space:
      show("No SPACE left on disk,\nUnable to open\n  %s", path);
      break;
    default:
      show("Unknown error while writing\n %s", path);
  }
}

// The failures that keep a file from being opened or made, told apart from those of the
// writing itself by their messages.
bool open_failure(int err) {
  if (err == not_a_regular_file) return true;
  switch (dos_error_from_errno(err)) {
    case dos_access_denied:
    case dos_too_many_files:
    case 2:  // file not found
    case 3:  // path not found
      return true;
    default:
      return false;
  }
}

// The record over the start of the old file, whose longer tail stays, as a write in place
// would leave it; the whole goes in through a synced temporary renamed over the old file,
// so that a crash leaves the old bytes or the new. 0, or the errno of the failure.
int replace_record(int kind, const std::string& path, const char* buffer, int size) {
  std::string bytes(buffer, size_t(size));
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0 && errno != ENOENT) return errno;
  if (fd >= 0) {
    char chunk[4096];
    long at = 0;
    int err;
    for (;;) {
      long got = read_fully(fd, chunk, sizeof chunk, err);
      if (at + got > size) {
        long from = std::max(0L, size - at);
        bytes.append(chunk + from, size_t(got - from));
      }
      at += got;
      if (err != 0 || got < long(sizeof chunk)) break;
    }
    close(fd);
    if (err != 0) return err;
  }
  int err = replace_file(path, bytes.data(), long(bytes.size()));
  if (err == ENOENT && make_folder_for(kind, path))
    err = replace_file(path, bytes.data(), long(bytes.size()));
  return err;
}

int write_record(int kind, const std::string& path, const char* buffer, int size) {
  int err = replace_record(kind, path, buffer, size);
  if (err == 0) return 0;
  if (open_failure(err))
    show_open_failure(err, path);
  else
    show_write_failure(err, path);
  return result_failed;
}

struct record_text {
  const char* bytes;
  int size;
};

// Records are found by their place in the file: a partial record that a crash left at the
// end would shift every later one, so it goes before the new one is added.
append_plan after_whole_records(int, long length, void* context) {
  const record_text& r = *static_cast<record_text*>(context);
  return {length - length % r.size, std::string(r.bytes, size_t(r.size))};
}

int append_record(int kind, const std::string& path, const char* buffer, int size) {
  record_text r{buffer, size};
  append_result a = append_file(path, after_whole_records, &r);
  if (a.err == ENOENT && a.at_open && make_folder_for(kind, path))
    a = append_file(path, after_whole_records, &r);
  if (a.err == 0) return 0;
  if (a.at_open)
    show_open_failure(a.err, path);
  else
    show_write_failure(a.err, path);
  return result_failed;
}

}  // namespace

int record_io(int kind, int operation, const std::string& path, void* buffer, int size) {
  if (operation == record_read) return read_record(kind, path, static_cast<char*>(buffer), size);
  if (operation == record_write)
    return write_record(kind, path, static_cast<const char*>(buffer), size);
  return append_record(kind, path, static_cast<const char*>(buffer), size);
}
