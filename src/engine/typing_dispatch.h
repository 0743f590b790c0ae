// The main loop's runs on the graphics typing screen: kind 0 (drill) and kinds 1 and 2
// (word, phrase, sentence, paragraph and own-text exercises), each from the screen to the
// statistics.
#pragma once
#include <cstdint>

#include "state/timed_exercises_state.h"

// After a run that no menu key ended: the statistics screen, or what after_run puts in its
// place.
void run_statistics();
// Puts `screen` in the place of the statistics screen after every run (null: the statistics
// screen again).
void use_statistics_screen(void (*screen)());

// A drill: the set composed, the screen drawn, the run. A drill with nothing to prompt
// (an empty set, or no character of it on the keyboard) does not start: the user is told
// and the menus come back.
void drill_dispatch();
// An exercise of exercise_kind 1 or 2 from exercise_file.
void window_exercise_dispatch();
