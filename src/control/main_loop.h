// The main loop: the menus, then the run that exercise_kind names, then the menus again;
// and the way out of the program.
#pragma once
#include <cstdint>
#include <string>

// Where the menus, the runs and the performance history plug into the loop. menu_step
// shows the menus and leaves exercise_kind set; exercise_runs[kind] carries out kinds 0 to
// 9 after the loop's own steps (a kind without a run goes back to the menus);
// performance_history is shown when the exit prompt asks for it.
using loop_step = void (*)();
inline constexpr int exercise_run_count = 10;
extern loop_step menu_step;
extern loop_step exercise_runs[exercise_run_count];
extern loop_step performance_history;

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
