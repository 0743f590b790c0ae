// Start-up: the screen, the folders, the layout and the tables, the title sequence and the
// records, then the main loop; and the command line read before it.
#pragma once

// While start-up runs a step whose failure ends the program (start_up.fatal_step_running),
// a quit while such a failure's box is up ends the program as the failure does.

// The program: start-up, then the main loop; it ends through exit(). The command line has
// been read before (parse_command_line), when no front end had touched the screen yet.
[[noreturn]] void keystrelle_main();

// 0 when the arguments are acceptable, -1 when the usage text must be shown.
int parse_command_line(int argc, char** argv);
// The two lines of the usage text, on standard output; after them the program ends with
// usage_status.
void print_usage_text();
inline constexpr int usage_status = 91;
