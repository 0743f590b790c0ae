// File errors in the terms the program's messages use, device errors, and the printer.
#include "platform/dos.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cp437.h"

namespace {
// Maps errno values to DOS error numbers and critical-error codes, and pipes text to a print
// spooler run as a child process. The handler kept here is null until set, so it is tested before
// each call; both report_device_error and print_text tell it of failures.
void (*device_handler)(int) = nullptr;

// The first of the print spoolers found on PATH, or empty.
std::string find_spooler() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // The names form the outer loop, so lp in a late PATH directory still wins over lpr in an early
  // one.
  for (const char* name : {"lp", "lpr"}) {
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string dir = dirs.substr(start, end - start);
      if (!dir.empty()) {
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
      }
      start = end + 1;
    }
  }
  return {};
}
}  // namespace

int dos_error_from_errno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EROFS:
      return dos_access_denied;
    case EMFILE:
    case ENFILE:
      return dos_too_many_files;
    case EBADF:
      return dos_bad_handle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_no_space;
    case ENOENT:
      return 2;  // file not found
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;  // path not found
    default:
      return dos_other;
  }
}

int critical_error_code(int err) {
  switch (err) {
    case EROFS:
      return 0;  // Write Protected Disk
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return 2;  // Drive Not Ready
    case EIO:
      return 12;  // General Failure
    default:
      return -1;
  }
}

void set_device_error_handler(void (*handler)(int code)) { device_handler = handler; }

void report_device_error(int err) {
  int code = critical_error_code(err);
  if (code >= 0 && device_handler) device_handler(code);
}

bool print_text(const std::string& text) {
  std::string spooler = find_spooler();
  if (spooler.empty()) {
    if (device_handler) device_handler(2);  // no printer: Drive Not Ready
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    if (device_handler) device_handler(12);
    return false;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[0], STDIN_FILENO);
    // The child must drop its copy of the write end, or the spooler would hold its own input open
    // and never see it end.
    close(fds[0]);
    close(fds[1]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    // The spooler's path and arguments are fixed; the text goes through the pipe only.
    execl(spooler.c_str(), spooler.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and 127 makes the parent's status test fail.
    _exit(127);
  }
  // With no reader left in the parent, a write after the spooler has gone fails instead of
  // blocking on a full pipe.
  close(fds[0]);
  bool ok = pid > 0;
  if (ok) {
    std::string utf8 = cp437_to_utf8(text);
    struct sigaction ignore{}, old{};
    // A spooler that quits early would otherwise kill the whole program with SIGPIPE; ignored, the
    // signal becomes a write error. The old action is put back after the loop.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    size_t done = 0;
    while (done < utf8.size()) {
      ssize_t n = write(fds[1], utf8.data() + done, utf8.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      done += size_t(n);
    }
    sigaction(SIGPIPE, &old, nullptr);
  }
  // This ends the spooler's input and must come before waitpid, or parent and child would wait for
  // each other.
  close(fds[1]);
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  if (!ok && device_handler) device_handler(10);  // Write Fault
  return ok;
}
