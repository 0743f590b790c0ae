// A typing run on the graphics screen: a drill of random characters or an exercise typed
// from a text, each target prompted on the keyboard picture, with the counters that the
// statistics screen reads.
#pragma once
#include <cstdint>

#include "state/run_state.h"  // the counters

// The run's keystrokes, characters done and errors back to none, before each pass.
void clear_run_counts();
// The blinking start message; then the run clock starts.
void get_ready();
// A drill: drill_count random characters of drill_set, one at a time. Returns the run's
// elapsed time as text. Ends early on Esc, or on F1-F5 with menu_key and current_menu set.
const char* drill_run();
// An exercise: the text of the exercise window typed to its end, or to Esc or F1-F5.
void exercise_run();
