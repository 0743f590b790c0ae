// The statistics screen after a drill or exercise: the run's speeds, accuracy and time, the
// best and average speed of the session, the selection typed, and the key that decides what
// comes next.
#pragma once
#include <cstdint>
#include <string>

// The figures of one run, from its counters. A word is five characters or keystrokes.
struct run_figures {
  int16_t words, net_words;
  int16_t seconds;  // the run time, at least 1
  int16_t net_wpm;
  int16_t gross_words, gross_wpm;
  int16_t accuracy;                 // whole percent
  int16_t minutes, minute_seconds;  // the run time as shown, before it is raised to 1
};
run_figures figures_of_run(int16_t keystrokes, int16_t chars_done, int16_t error_count,
                           int16_t elapsed_seconds);

// Where the selection line gets "<menu title> - <selection name>": the menus keep the ticks
// that say what was chosen, so start-up passes their function here.
void use_selection_heading(std::string (*heading)());

// The whole screen, from the counters of the run just ended. On return menu_key holds
// key_char::esc, scan::f10 (also for Enter), scan::f7 (after the performance history, which
// may have replaced it) or scan::f1-f5 (with current_menu and typing_help_flag set).
void show_statistics();

// Collapses every run of spaces into one, in place.
void squeeze_spaces(char* text);
