// Whole-record file access with the file error messages.
#include "datafiles/record_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "datafiles/regular_file.h"
#include "platform/dos.h"
#include "services/error_box.h"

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
  error_box(format, path.c_str());
}

// Makes the missing folders above `path`.
bool make_parent_dirs(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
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

int write_record(int kind, int operation, const std::string& path, const char* buffer, int size) {
  // A file made by this write goes again when the write fails (a full disk): an empty or
  // partial record left behind would be refused as damaged on the next start.
  int flags = O_WRONLY | (operation == record_append ? O_APPEND : 0);
  bool created = false;
  int fd = open_regular_file(path, flags);
  if (fd < 0 && errno == ENOENT) {
    fd = open_regular_file(path, flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == ENOENT && data_dir_kind(kind) && make_parent_dirs(path))
      fd = open_regular_file(path, flags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
  }
  if (fd < 0) {
    int err = errno;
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
    return result_failed;
  }
  int err;
  long put = write_fully(fd, buffer, size, err);
  // A file system may report a failed write only when the file is closed.
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (put == size && err == 0) return 0;
  if (created) unlink(path.c_str());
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
  return result_failed;
}

}  // namespace

int record_io(int kind, int operation, const std::string& path, void* buffer, int size) {
  if (operation == record_read) return read_record(kind, path, static_cast<char*>(buffer), size);
  return write_record(kind, operation, path, static_cast<const char*>(buffer), size);
}
