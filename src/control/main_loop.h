// The main loop: the menus, then the run that exercise_kind names, then the menus again;
// and the way out of the program.
#pragma once
#include <cstdint>
#include <string>

#include "state/main_loop_steps.h"

// The loop shows the menus, which leave exercise_kind set, and then carries out kinds 0 to 9
// (a kind without a run goes back to the menus); the performance history is shown when the
// exit prompt asks for it. Each of these steps may be replaced in loop_steps.

// One pass of the loop: -1 when the user chose to leave the program, else 0.
int main_loop_pass();
[[noreturn]] void main_loop();

// Saves the options and, when switched on, the settings: once, and only after start-up
// has loaded them. "" when saved, else a line for the shell for each file not saved.
std::string save_records_at_exit();
// A request to quit (window closed, a quit signal, the end of a script): the records saved, status
// 0, or status 3 with the files not saved written for the shell; during a start-up failure's
// box, that failure's abnormal termination.
[[noreturn]] void leave_on_quit();
// The exit path: the records saved, the closing text, the screen of start-up; status 0.
[[noreturn]] void leave_program();
