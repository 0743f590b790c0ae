// Where the program's files are, and the date it started: found once at start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Name of the keyboard layout file without its extension: at most 7 characters.
inline constexpr size_t keyboard_name_size = 8;

struct program_paths {
  // Folder of the program's own files (layouts, message table, exercises, help), ending in
  // "/", and folder of the user's files (options, settings, history), without a final "/".
  std::string program_dir;
  std::string data_dir;
  char keyboard_name[keyboard_name_size] = "vgakybd";
  bool keyboard_named = false;  // the command line named the layout with -K
  // The folder of program_dir whose exercise files are in the layout's language ("de"); empty
  // for the program's own, in English.
  std::string text_language;
  // The date at start-up: "MM/DD/YYYY", "MMDDYYYY" and the number YYYYMMDD.
  char start_date_text[11] = "";
  char start_date_compact[9] = "";
  int32_t date_number = 0;
  // Compared whole by the tests of the reset.
  bool operator==(const program_paths&) const = default;
};
extern program_paths paths;  // written by src/services alone
