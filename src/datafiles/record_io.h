// Whole-record reading and writing of the program's fixed-size files. Every failure is
// shown in the error box with a message that names the file.
#pragma once
#include <string>

// File kinds. The settings and options files may be missing (read silently, result 99);
// the others are reported.
inline constexpr int record_settings = 1, record_history = 2, record_messages = 4,
                     record_options = 5;
// Operations: read; write from the start of the file (created when missing, never
// truncated: a longer old file keeps its tail), which replaces the file whole through a
// synced temporary so that a crash leaves the old record or the new; append (created when
// missing).
inline constexpr int record_read = 1, record_write = 2, record_append = 3;

// Moves the whole `size`-byte record in one transfer. 0 done; 99 a settings or options
// file to be read does not open (nothing shown); 3 a failure shown in the error box.
int record_io(int kind, int operation, const std::string& path, void* buffer, int size);
