// Opening files that must be regular files.
#include "platform/regular_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_regular_file(const std::string& path, int flags, mode_t mode) {
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    // A pipe without a reader, or a device without its hardware, opened for writing.
    if (errno == ENXIO) errno = not_a_regular_file;
    return -1;
  }
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0)
    err = errno;
  else if (S_ISDIR(st.st_mode))
    err = EISDIR;
  else if (!S_ISREG(st.st_mode))
    err = not_a_regular_file;
  if (err == 0) {
    // Reading and writing a regular file never wait; the descriptor is left as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  close(fd);
  errno = err;
  return -1;
}

int read_regular_file(const std::string& path, std::string& bytes, long limit) {
  bytes.clear();
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0) return errno;
  int err = 0;
  char chunk[8192];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if (long(bytes.size()) + n > limit) {
      err = EFBIG;
      break;
    }
    bytes.append(chunk, size_t(n));
  }
  close(fd);
  return err;
}
