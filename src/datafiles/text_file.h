// The text-file reader: a whole text file (an exercise file or the user's own text) read
// into one buffer, checked for the obvious kinds of damage, with the characters that
// cannot be typed replaced.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Files larger than this are refused rather than read.
inline constexpr long max_text_file_size = 16L * 1024 * 1024;

// Reads `path` into loaded_text_file, cleans it against typable_chars and splits it into its
// texts. The address of its text, or null after a failure shown in the error box (the
// file read before stays loaded).
char* read_text_file(const std::string& path);

// Replaces, in place, tab, vertical tab, backspace, form feed and bell by spaces, and
// every other character that is not in `allowed` and is not the paragraph mark by "^".
void clean_text(char* text, const char* allowed);

// Reads `length` bytes of a file as text mode does, in place: Ctrl-Z ends the data, CR LF
// becomes LF, and UTF-8 becomes code page 437 (typographic quotes, dashes, the ellipsis
// and no-break spaces as their plain forms; a character code page 437 lacks as "^"; bytes
// that are not UTF-8 stay as code page 437). Returns the new length.
size_t text_mode_translate(char* data, size_t length);
