// A typing run on the graphics screen: a drill of random characters or an exercise typed
// from a text, each target prompted on the keyboard picture, with the counters that the
// statistics screen reads.
#pragma once
#include <cstdint>

extern int16_t keystrokes;    // keys read
extern int16_t chars_done;    // targets presented or text characters passed over
extern int16_t target_chars;  // characters the run asks for
extern int16_t error_count;   // wrong keystrokes or positions marked wrong

// 1 from the start of a run until its first key: until then every clock update restarts
// the run clock, so that the run time counts from the first keystroke.
extern int16_t first_key_pending;
extern uint8_t target_char;       // the character to type now
extern int16_t prompt_elapsed;    // hundredths since the target was presented
extern int16_t prompt_threshold;  // hundredths after which the next blink step is due

// The skill level's pace, 1 to 3, by which every prompting time is divided.
int pace();

// The blinking start message; then the run clock starts.
void get_ready();
// A drill: drill_count random characters of drill_set, one at a time. Returns the run's
// elapsed time as text. Ends early on Esc, or on F1-F5 with menu_key and current_menu set.
const char* drill_run();
// An exercise: the text of the exercise window typed to its end, or to Esc or F1-F5.
void exercise_run();
