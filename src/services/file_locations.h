// Finding the program's two folders and the start date, and the paths of the user's files.
#pragma once
#include <string>

#include "state/program_paths.h"

// Takes the DOS date into start_date_text, start_date_compact and date_number.
void take_start_date();
// Takes program_dir and data_dir from find_program_dir and find_data_dir.
void take_program_folders();
// The layout to load: `name` (shorter than keyboard_name_size), named on the command line
// when `named` is set, else found from the system's keyboard.
void name_keyboard_layout(const char* name, bool named);
// The folder of the exercise files in the loaded layout's language; empty for English.
void choose_text_language(const std::string& language);

// Full path of a file of the user's: data_dir, "/" and the name.
std::string data_file_path(const char* name);
// The folder that must be there for data_dir to be made in it: the folder above KSSPEC or
// above $XDG_DATA_HOME, else the home folder.
std::string data_dir_base();
// Whether data_dir is there or can be made: its base is there.
bool data_dir_can_be_made();
// Creates data_dir and the folders between it and its base when missing, before a file is
// written there; nothing when the base is not there. make_data_dir_at does the same for a
// data folder `dir` found with find_data_dir (the report tool's).
void make_data_dir();
void make_data_dir_at(const std::string& dir);

// program_dir: the share folder beside the executable's folder. data_dir: KSSPEC when set,
// else $XDG_DATA_HOME/keystrelle, else ~/.local/share/keystrelle.
std::string find_program_dir();
std::string find_data_dir();
