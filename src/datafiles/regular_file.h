// Opening the program's record and text files, which on this platform must be regular files.
#pragma once
#include <sys/types.h>

#include <cerrno>
#include <string>

#include "platform/regular_open.h"

// Reads up to `size` bytes from `fd` into `buffer`, again after an interrupted read, until
// the end of the file or a failure: the bytes read. `err` is the errno of a failed read,
// else 0.
long read_fully(int fd, char* buffer, long size, int& err);
// The same for writing `size` bytes: the bytes written; `err` the errno of a failed write.
long write_fully(int fd, const char* buffer, long size, int& err);

// Replaces the file at `path` with the `size` bytes at `data` in a way a crash cannot split:
// they go to a temporary file in the same folder, which is synced and renamed over the old
// file, and then the folder is synced. At any moment the file holds the old bytes or the new.
// A symbolic link is followed, so the file it names is the one replaced; an existing file
// keeps its permission bits, a new one gets 0666 less the umask, and a file that may not be
// written (read-only) is refused with EACCES like a write in place. 0 when done, else the errno
// of the step that failed (not_a_regular_file, EISDIR for a path that is not a regular file),
// with the old file untouched.
int replace_file(const std::string& path, const char* data, long size);

// What append_file adds: `text` after the first `keep` bytes of the file, which holds
// `length` bytes when it is locked; `keep` is below `length` when the file ends in a part
// that a crash left unfinished, which goes first.
struct append_plan {
  long keep = 0;
  std::string text;
};
// The result of append_file: 0, or the errno of the step that failed, and whether that
// step was the opening (the file could not be opened or made).
struct append_result {
  int err = 0;
  bool at_open = false;
};
// Adds to the file at `path`, made when missing (with 0666 less the umask), what `plan`
// decides from the open file and its length, under an exclusive lock, so that several
// processes appending at once each add their text whole; the file is synced before it is
// closed. A write that fails part way is taken back, and a file that this call made and
// could not fill goes again.
append_result append_file(const std::string& path,
                          append_plan (*plan)(int fd, long length, void* context), void* context);
