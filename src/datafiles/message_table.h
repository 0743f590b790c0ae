// Reading the message table from its scrambled data file, whose name is hidden in the
// keyboard layout.
#pragma once
#include <string>

#include "datafiles/scramble.h"
#include "services/messages.h"
#include "state/layout_record.h"

// The file name hidden in a layout's table_name_field: its characters at positions 3, 6,
// 9, ... up to the first zero byte from position 2 on.
std::string message_table_name(const char (&table_name_field)[table_name_size]);
// program_dir followed by the name hidden in `layout`.
std::string message_table_path(const layout_header& layout);

// Reads and unscrambles the table named in `layout`. 0, or 3 after a failure shown in the
// error box.
int load_message_table(const layout_header& layout);

// The table's fields that its readers keep state in: the 16-bit little-endian word at
// `offset`, and the whole table from `texts` (message_table_size bytes, the offsets kept).
void put_message_word(int offset, int value);
void replace_message_texts(const std::string& texts);
