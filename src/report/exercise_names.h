// The exercise names that the history lines show, read from the program's message table in
// its share folder, so that the report names the runs as the program does.
#pragma once
#include <string>
#include <vector>

struct exercise_names {
  std::vector<std::string> names;  // UTF-8, by selection code 0-15; empty when not read
  std::string error;               // why they could not be read
};

// program_dir ends in "/". The table's file is the one the default keyboard layout names.
exercise_names load_exercise_names(const std::string& program_dir);

// The name of a selection code; codes outside 1-15 have the empty name of code 0, as on the
// history screen. When the table could not be read: "selection N".
std::string exercise_name(const exercise_names& table, int code);
