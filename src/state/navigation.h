// The session's navigation: how the last run or screen ended, and where the main loop and
// the help menu go next.
#pragma once
#include <cstdint>

struct session_navigation {
  int16_t menu_key = 0;           // key that ended the last run or screen, 0 when none
  int16_t resume_kind = 0;        // exercise_kind to put back after the dispatch
  int16_t typing_help_flag = -1;  // 0 when the menus are reached from a typing screen
  int16_t help_topic = 0;         // topic the help menu starts with
  // Compared whole by the tests of the reset.
  bool operator==(const session_navigation&) const = default;
};
extern session_navigation navigation;  // written by src/services alone
