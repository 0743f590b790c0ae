// The exercise file of the settings record: the program's own exercise files by number,
// and the path to open for the one chosen.
#pragma once
#include <string>

// Puts "<program_dir>ks<number>.typ" into exercise_file. A path longer than the field
// holds is stored as the bare file name, which exercise_file_path finds in program_dir.
void set_exercise_file(int number);

// The path of exercise_file to open: as stored, or in program_dir for a bare name of one
// of the program's exercises (selection_code 5 to 13). A name the user typed is kept as
// typed, relative to the current folder.
std::string exercise_file_path();
