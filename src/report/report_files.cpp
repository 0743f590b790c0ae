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

std::string write_own_output(const std::string& path, const std::string& bytes,
                             bool (*own)(const std::string& head)) {
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0 && errno != ENOENT)
    return "will not replace " + path + ": " + report_file_error(errno);
  if (fd >= 0) {
    std::string head(size_t(own_output_head_size), '\0');
    int err;
    long got = read_fully(fd, head.data(), own_output_head_size, err);
    close(fd);
    head.resize(size_t(got));
    if (err != 0) return "will not replace " + path + ": " + report_file_error(err);
    if (!own(head))
      return "will not replace " + path +
             ": it is not a file that keystrelle-report wrote (give another name, or delete it "
             "first)";
  }
  int err = replace_file(path, bytes.data(), long(bytes.size()));
  return err == 0 ? "" : "cannot write " + path + ": " + report_file_error(err);
}
