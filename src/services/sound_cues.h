// The short speaker melodies of the program and its beep, silent in quiet mode.
#pragma once

inline constexpr int cue_count = 11;

// Plays cue 0 to 10; any other number, or quiet_mode, plays nothing.
void play_cue(int cue);

// The beep: tone(1000, 1), unless quiet_mode.
void play_beep();
