// A preloaded library for the crash tests: it ends the process at a chosen write, rename,
// sync, cut or create of the files in one folder, as a power cut or a kill would. The
// points are counted in the order the program reaches them.
//   KS_CRASH_DIR   the folder (its canonical path) whose files are watched
//   KS_CRASH_AT    the number of the point at which the process ends (none: it runs on)
//   KS_CRASH_LOG   a file that gets one line a point reached: "<number> <call> <path>"
// A write that is the crash point puts half of its bytes first, as a write that the power
// cut tore; every other point ends the process before the call.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static long points;

static int watched(const char* path) {
  const char* dir = getenv("KS_CRASH_DIR");
  if (!dir || !*dir || !path) return 0;
  size_t n = strlen(dir);
  return strncmp(path, dir, n) == 0 && (path[n] == 0 || path[n] == '/');
}

static int watched_fd(int fd) {
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return 0;
  path[n] = 0;
  return watched(path);
}

static ssize_t (*real_write)(int, const void*, size_t);

// Counts a point; 1 when it is the one to crash at.
static int reached(const char* call, const char* path) {
  ++points;
  const char* log = getenv("KS_CRASH_LOG");
  if (log && *log) {
    if (!real_write) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    int (*real_open)(const char*, int, ...) =
        (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    int fd = real_open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char line[PATH_MAX + 64];
      int len = snprintf(line, sizeof line, "%ld %s %s\n", points, call, path ? path : "");
      if (len > 0) real_write(fd, line, (size_t)len);
      close(fd);
    }
  }
  const char* at = getenv("KS_CRASH_AT");
  return at && atol(at) == points;
}

static void crash(void) {
  kill(getpid(), SIGKILL);
  _exit(137);
}

static const char* fd_path(int fd, char* path) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, PATH_MAX - 1);
  path[n < 0 ? 0 : n] = 0;
  return path;
}

ssize_t write(int fd, const void* data, size_t size) {
  if (!real_write) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  char path[PATH_MAX];
  if (size > 0 && watched_fd(fd) && reached("write", fd_path(fd, path))) {
    real_write(fd, data, size / 2);
    crash();
  }
  return real_write(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  static ssize_t (*real)(int, const void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
  char path[PATH_MAX];
  if (size > 0 && watched_fd(fd) && reached("pwrite", fd_path(fd, path))) {
    real(fd, data, size / 2, at);
    crash();
  }
  return real(fd, data, size, at);
}

#define BEFORE_FD(call, fd)                                           \
  do {                                                                \
    char path_[PATH_MAX];                                             \
    if (watched_fd(fd) && reached(call, fd_path(fd, path_))) crash(); \
  } while (0)

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  BEFORE_FD("fsync", fd);
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  BEFORE_FD("fdatasync", fd);
  return real(fd);
}

int ftruncate(int fd, off_t length) {
  static int (*real)(int, off_t);
  if (!real) real = (int (*)(int, off_t))dlsym(RTLD_NEXT, "ftruncate");
  BEFORE_FD("ftruncate", fd);
  return real(fd, length);
}

int truncate(const char* path, off_t length) {
  static int (*real)(const char*, off_t);
  if (!real) real = (int (*)(const char*, off_t))dlsym(RTLD_NEXT, "truncate");
  if (watched(path) && reached("truncate", path)) crash();
  return real(path, length);
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  if ((watched(from) || watched(to)) && reached("rename", to)) crash();
  return real(from, to);
}

// A file opened to be written: the process may end just after it was made or emptied.
static int after_open(int fd, int flags) {
  char path[PATH_MAX];
  if (fd >= 0 && (flags & (O_WRONLY | O_RDWR)) && watched_fd(fd) &&
      reached("open", fd_path(fd, path)))
    crash();
  return fd;
}

int open(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...);
  if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return after_open(real(path, flags, mode), flags);
}

int open64(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...);
  if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return after_open(real(path, flags, mode), flags);
}
