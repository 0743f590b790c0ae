// Writing the report's own files.
#include "report/own_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafiles/regular_file.h"

std::string write_own_file(const std::string& path, const std::string& mark,
                           const std::string& text) {
  int fd = open_regular_file(path, O_RDONLY);
  if (fd >= 0) {
    std::string first(mark.size() + 1, '\0');
    int err = 0;
    long got = read_fully(fd, first.data(), long(first.size()), err);
    close(fd);
    if (got != long(first.size()) || first.compare(0, mark.size(), mark) != 0 ||
        (first.back() != '\n' && first.back() != '\r'))
      return path +
             " is not a file keystrelle-report wrote, so it is left as it is: "
             "give another name, or move that file away first";
  } else if (errno == not_a_regular_file) {
    return "cannot write " + path + ": it is not a regular file";
  } else if (errno != ENOENT) {
    return "cannot write " + path + ": " + std::strerror(errno);
  }
  if (int err = replace_file(path, text.data(), long(text.size())); err != 0)
    return "cannot write " + path + ": " + std::strerror(err);
  return "";
}
