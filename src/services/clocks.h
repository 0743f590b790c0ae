// Waits measured on the DOS clock, the run clock that counts from the first keystroke, and
// the countdown of a timed exercise.
#pragma once
#include <cstdint>

#include "platform/clock.h"
#include "state/run_state.h"  // the clocks' readings and texts

// Waits until the hundredths field of the DOS time has moved on by at least `n` (taken
// modulo 100 each step); returns the hundredths counted. Reads the clock at least once.
int wait_hundredths(int n);
// Reads the DOS time into last_clock_reading, from which the next step is counted.
void take_clock_reading();
// Reads the DOS time again: the hundredths (0 to 99) it has moved on since the reading before.
int hundredths_since_reading();

// The run clock as "MM:SS", minutes within the hour; restart != 0 first starts it anew.
const char* elapsed_clock(int restart);
// limit != 0 starts a countdown of `limit` seconds and gives it as text; 0 updates it: the
// time still to go, or null once the limit has been reached.
const char* countdown_clock(int limit);
// A run clock of no seconds counts as one second.
void round_up_run_time();
