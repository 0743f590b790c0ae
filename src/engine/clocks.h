// Waits measured on the DOS clock, the run clock that counts from the first keystroke, and
// the countdown of a timed exercise.
#pragma once
#include <cstdint>

#include "platform/clock.h"

// The DOS time of the most recent reading by wait_hundredths or the prompting timer.
extern DosTime last_clock_reading;

// Waits until the hundredths field of the DOS time has moved on by at least `n` (taken
// modulo 100 each step); returns the hundredths counted. Reads the clock at least once.
int wait_hundredths(int n);

extern int64_t clock_start;      // calendar time at which the run clock was last started
extern int16_t elapsed_seconds;  // seconds of the run clock at its latest update
inline constexpr int clock_text_size = 6;
extern char elapsed_text[clock_text_size];    // "MM:SS" of the run clock
extern int16_t countdown_limit;               // seconds of the countdown being run
extern char countdown_text[clock_text_size];  // "MM:SS" still to go

// The run clock as "MM:SS", minutes within the hour; restart != 0 first starts it anew.
const char* elapsed_clock(int restart);
// limit != 0 starts a countdown of `limit` seconds and gives it as text; 0 updates it: the
// time still to go, or null once the limit has been reached.
const char* countdown_clock(int limit);
