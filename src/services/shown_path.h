// A file's name as a message shows it: a Linux path is nearly always wider than the error
// box, so the home folder is written "~" and a path still too wide loses its middle, never
// the file's own name.
#pragma once
#include <string>

// The columns of an error box row that a name written after the usual two spaces can take.
inline constexpr size_t shown_path_columns = 33;

// `path` with the home folder ($HOME) as "~", and when it is wider than `columns`, its
// middle replaced by "..." (code page 437 has no ellipsis character) so that the start of
// the path and its last parts, the file's own name whole, are kept.
std::string shown_path(const std::string& path, size_t columns = shown_path_columns);
