// The short speaker melodies of the program and its beep, silent in quiet mode.
#pragma once

inline constexpr int cue_count = 11;

// Plays cue 0 to 10; any other number, or quiet_mode, plays nothing.
void play_cue(int cue);

// The short beep of a refused key or input (1000 Hz for one tick), silent in quiet_mode.
void error_beep();
