// What follows a typing run that no menu key ended.
#pragma once

struct after_run_state {
  // The screen shown in place of the statistics screen (the course's, or a test's); null
  // for the statistics screen itself.
  void (*statistics_screen)() = nullptr;
  // Compared whole by the tests of the reset.
  bool operator==(const after_run_state&) const = default;
};
extern after_run_state after_run;  // written by src/engine alone
