// The exercise file of the settings record: the program's own exercise files by number,
// and the path to open for the one chosen.
#pragma once
#include <string>

// Puts "ks<number>.typ" into exercise_file: the program's own files are kept by name, so
// that a saved selection holds wherever the program is installed.
void set_exercise_file(int number);

// The path of exercise_file to open: as stored, or in program_dir for a bare name of one
// of the program's exercises (selection_code 5 to 13), in the folder of the layout's
// text_language when it has the file. A name the user typed is kept as typed, relative to
// the current folder.
std::string exercise_file_path();

// After a settings load: a path to one of the program's exercise files that is no longer
// there (an older install, or one written elsewhere) becomes the file's name, found in
// program_dir.
void settle_exercise_file();
