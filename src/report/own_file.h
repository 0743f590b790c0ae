// Files the report writes whole: each begins with a line that marks it as the report's own,
// and an existing file is replaced only when it begins with that line.
#pragma once
#include <string>

// Writes `text`, whose first line is `mark`, to `path` through a synced temporary file
// renamed over it. An existing file whose first line is not `mark` is left alone. Empty when
// written, else the message that says why not.
std::string write_own_file(const std::string& path, const std::string& mark,
                           const std::string& text);
