// The steps the main loop takes in place of its own: course mode's menu step, and what the
// tests put in. A null step is the loop's own. The control folder changes it.
#pragma once

using loop_step = void (*)();
inline constexpr int exercise_run_count = 10;

struct main_loop_steps {
  loop_step menu_step = nullptr;                     // the menus
  loop_step exercise_runs[exercise_run_count] = {};  // the runs of kinds 0 to 9
  loop_step performance_history = nullptr;           // asked for at the exit prompt
  // Compared whole by the tests of the reset.
  bool operator==(const main_loop_steps&) const = default;
};
extern main_loop_steps loop_steps;  // written by src/control alone
