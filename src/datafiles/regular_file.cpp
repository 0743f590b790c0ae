// Reading, replacing and appending to the program's record and text files.
#include "datafiles/regular_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

long read_fully(int fd, char* buffer, long size, int& err) {
  long done = 0;
  err = 0;
  while (done < size) {
    ssize_t n = read(fd, buffer + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

long write_fully(int fd, const char* data, long size, int& err) {
  long done = 0;
  err = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

namespace {

// The file a chain of symbolic links ends at (the path itself when it is none); "" when the
// chain does not end.
std::string link_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char buffer[4096];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0) return path;
    std::string target(buffer, size_t(n));
    if (target.front() != '/') {
      size_t slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return "";
}

// Removes the temporaries of `name` in `folder` that processes no longer running left
// behind (a crash between making one and renaming it), so that they do not gather there.
void remove_stale_temporaries(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::string start = "." + name + ".";
  while (const dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry.size() <= start.size() + 4 || entry.compare(0, start.size(), start) != 0 ||
        entry.compare(entry.size() - 4, 4, ".tmp") != 0)
      continue;
    std::string digits = entry.substr(start.size(), entry.size() - start.size() - 4);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = pid_t(std::stol(digits));
    if (pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH)
      unlinkat(dirfd(dir), entry.c_str(), 0);
  }
  closedir(dir);
}

}  // namespace

int replace_file(const std::string& path, const char* data, long size) {
  std::string target = link_target(path);
  if (target.empty()) return ELOOP;
  struct stat old;
  bool exists = stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  if (exists && !S_ISREG(old.st_mode)) return not_a_regular_file;
  // A file the user may not write stays as it is, as it would under a write in place.
  if (exists && access(target.c_str(), W_OK) != 0) return errno;

  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "."
                       : slash == 0               ? "/"
                                                  : target.substr(0, slash);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  remove_stale_temporaries(folder, name);
  // One process writes one temporary at a time; a name left by a crashed process of the
  // same number is stale and goes.
  std::string temporary = folder + "/." + name + "." + std::to_string(getpid()) + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0)
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno;

  int err = 0;
  if (write_fully(fd, data, size, err) < size && err == 0) err = EIO;
  if (err == 0 && exists && fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err == 0 && rename(temporary.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temporary.c_str());
    return err;
  }
  // The rename itself is durable once the folder's entry is on the disk.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

append_result append_file(const std::string& path,
                          append_plan (*plan)(int fd, long length, void* context), void* context) {
  // One open makes the file or opens the one another process has just made; whether this
  // one made it is known by trying without O_CREAT first.
  bool created = false;
  int fd = open_regular_file(path, O_RDWR | O_APPEND);
  for (int tries = 0; fd < 0 && errno == ENOENT && tries < 8; ++tries) {
    fd = open_regular_file(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = open_regular_file(path, O_RDWR | O_APPEND);
  }
  if (fd < 0) return {errno, true};
  int err = 0;
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      err = errno;
      break;
    }
  }
  struct stat st;
  if (err == 0 && fstat(fd, &st) != 0) err = errno;
  long keep = 0;
  if (err == 0) {
    append_plan p = plan(fd, long(st.st_size), context);
    keep = p.keep;
    if (keep < st.st_size && ftruncate(fd, keep) != 0) err = errno;
    if (err == 0 &&
        write_fully(fd, p.text.data(), long(p.text.size()), err) < long(p.text.size()) && err == 0)
      err = ENOSPC;
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (err != 0 && ftruncate(fd, keep) != 0) {
      // The part written stays; the next append cuts it, the readers skip it.
    }
  }
  if (err != 0 && created && keep == 0) unlink(path.c_str());
  // A file system may report a failed write only when the file is closed.
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  return {err, false};
}
