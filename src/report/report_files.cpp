// Writing the report tool's own files, and never another one.
#include "report/report_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafiles/regular_file.h"

std::string report_file_error(int err) {
  if (err == not_a_regular_file) return "it is not a regular file";
  if (err == EISDIR) return "it is a folder";
  return std::strerror(err);
}

bool begins_with_line(const std::string& head, const char* mark) {
  size_t n = std::strlen(mark);
  return head.size() > n && head.compare(0, n, mark) == 0 && (head[n] == '\n' || head[n] == '\r');
}

int own_output_check(const std::string& path, bool (*own)(const std::string& head)) {
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  std::string head(size_t(own_output_head_size), '\0');
  int err;
  long got = read_fully(fd, head.data(), own_output_head_size, err);
  close(fd);
  head.resize(size_t(got));
  if (err != 0) return err;
  return own(head) ? 0 : EEXIST;
}

std::string write_own_output(const std::string& path, const std::string& bytes,
                             bool (*own)(const std::string& head)) {
  if (int err = own_output_check(path, own); err == EEXIST)
    return "will not replace " + path +
           ": it is not a file that keystrelle-report wrote (give another name, or delete it "
           "first)";
  else if (err != 0)
    return "will not replace " + path + ": " + report_file_error(err);
  int err = replace_file(path, bytes.data(), long(bytes.size()));
  return err == 0 ? "" : "cannot write " + path + ": " + report_file_error(err);
}
