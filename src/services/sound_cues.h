// The short speaker melodies of the program and its beep, silent in quiet mode.
#pragma once

inline constexpr int cue_count = 11;

// The cues the program plays, each by one name.
inline constexpr int cue_wrong_key = 2;      // a wrong key marked on the keyboard
inline constexpr int cue_time_up = 5;        // a time limit reached
inline constexpr int cue_statistics = 6;     // the statistics screen opens
inline constexpr int cue_no_key = 7;         // a key not on the keyboard, a wrong key at a prompt
inline constexpr int cue_double_bell = 8;    // the margin bell; a key the history list refuses
inline constexpr int cue_exercise_done = 9;  // an exercise typed to its end

// Plays cue 0 to 10; any other number, or quiet_mode, plays nothing.
void play_cue(int cue);

// The short beep of a refused key or input (1000 Hz for one tick), silent in quiet_mode.
void error_beep();
