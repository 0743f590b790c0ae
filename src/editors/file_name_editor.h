// The file-name editor of "Type YOUR Own Text...": a name accepted only when it is not
// reserved and the file can be opened.
#pragma once

// Edits own_text_name in a window whose frame's top-left corner is at (row, column);
// returns own_text_name, empty when no file was chosen.
const char* edit_file_name(int row, int column);
// 1 when the name being edited can be used; 0 after a message on the editor's message row.
int check_file_name();

// The reserved names of the message table: two extensions, then names of devices.
inline constexpr int reserved_name_count = 19, reserved_extension_count = 2;
inline constexpr int reserved_name_size = 7;
const char* reserved_name(int i);
