// The files keystrelle-report reads (only regular files, never waiting on a pipe or a
// device) and writes (the practice, the chart: a file is replaced only when it is one the
// tool wrote itself, so that a slip of the file name never costs the user a file).
#pragma once
#include <string>

// More than any history or key record of a lifetime's typing.
inline constexpr long longest_report_file = 1L << 30;

// Why a file could not be read or written, for a message that names it.
std::string report_file_error(int err);

// Writes `bytes` to `path` through a synced temporary renamed over it, when there is no file
// there yet or the file there is one that `own` recognises from its first bytes. A symbolic
// link is followed; a folder, a device, a pipe, a read-only file and a file of another kind
// are refused. "" when done, else the message that says why not, naming the file.
std::string write_own_output(const std::string& path, const std::string& bytes,
                             bool (*own)(const std::string& head));
// The check before such a write: 0 when there is no file at `path` or it is one `own`
// recognises, EEXIST for a file of another kind, else the errno of why it cannot be read.
int own_output_check(const std::string& path, bool (*own)(const std::string& head));

// Enough of a file's first bytes for `own` to tell.
inline constexpr long own_output_head_size = 64;

// Whether `head` begins with the line `mark`, as the report's text files do.
bool begins_with_line(const std::string& head, const char* mark);
