// Opening files that must be regular files: never waiting on a pipe or a device.
#pragma once
#include <sys/types.h>

#include <cerrno>
#include <string>

// errno of a path that opens as something else than a regular file or a folder (a pipe, a
// device, a socket): the program's messages treat it as a file that cannot be opened.
inline constexpr int not_a_regular_file = EINVAL;

// open(2) with `flags` that never waits (a pipe without a writer, a device) and keeps only a
// regular file open: -1 with errno EISDIR for a folder, not_a_regular_file for anything
// else that is not a regular file, or the errno of the failed open.
int open_regular_file(const std::string& path, int flags, mode_t mode = 0);

// The whole of the regular file at `path` into `bytes`: 0, or the errno of the failure
// (that of open_regular_file, EFBIG for a file of more than `limit` bytes, or that of the
// read).
int read_regular_file(const std::string& path, std::string& bytes, long limit);
