// Start-up: the program-wide values found once at start, and the command line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Folder of the program's own files (layouts, message table, exercises, help), ending in
// "/", and folder of the user's files (options, settings, history), without a final "/".
extern std::string program_dir;
extern std::string data_dir;

// Name of the keyboard layout file without its extension: at most 7 characters.
inline constexpr size_t keyboard_name_size = 8;
extern char keyboard_name[keyboard_name_size];

// The date at start-up: "MM/DD/YYYY", "MMDDYYYY" and the number YYYYMMDD.
extern char start_date_text[11];
extern char start_date_compact[9];
extern int32_t date_number;
// Takes the DOS date into the three.
void take_start_date();

// Pixel size of the graphics screen, measured at start-up.
extern int16_t screen_width;
extern int16_t screen_height;

// Key-image buffers of the keyboard drawing, key_image_size bytes each.
extern uint8_t* TempKey;
extern uint8_t* TempWrongKey;
extern uint8_t* TempShiftKey;
extern uint8_t* TempCapsLockKey;

// True while start-up runs a step whose failure ends the program: the layout, the key
// images, the message table, the settings. A quit while such a failure's box is up ends
// the program as the failure does.
extern bool fatal_step_running;

// The program: start-up, then the main loop; it ends through exit(). The command line has
// been read before (parse_command_line), when no front end had touched the screen yet.
[[noreturn]] void keystrelle_main();

// 0 when the arguments are acceptable, -1 when the usage text must be shown.
int parse_command_line(int argc, char** argv);
// The two lines of the usage text, on standard output; after them the program ends with
// usage_status.
void print_usage_text();
inline constexpr int usage_status = 91;

// Full path of a file of the user's: data_dir, "/" and the name.
std::string data_file_path(const char* name);
// Creates data_dir (and its parents) when missing, before a file is written there.
void make_data_dir();

// program_dir: the share folder beside the executable's folder. data_dir: KSSPEC when set,
// else $XDG_DATA_HOME/keystrelle, else ~/.local/share/keystrelle.
std::string find_program_dir();
std::string find_data_dir();
