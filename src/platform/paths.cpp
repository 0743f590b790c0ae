/*
 * Locates the program's folders from Linux's link to the running executable.
 */
#include "platform/paths.h"

#include <climits>
#include <unistd.h>

// readlink adds no terminating zero, so `n` bounds the string; on failure the current directory
// serves.
std::string executable_dir() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "./";
  std::string path(buf, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string share_dir() { return executable_dir() + "../share/keystrelle/"; }
