// The time limits of the timed exercises: the fixed list of twelve limits and the window in
// which the user picks one.
#pragma once
#include <cstdint>

#include "state/timed_exercises_state.h"

struct time_limit_entry {
  int16_t row;     // place in the list window, also the entry's index
  int16_t column;  // 0 in every entry
  char label[12];
  int16_t seconds;
};
static_assert(sizeof(time_limit_entry) == 18);

inline constexpr int time_limit_count = 12;
// The twelve limits and an end entry with an empty label and 0 seconds.
extern const time_limit_entry time_limit_table[time_limit_count + 1];

// The time-limit box with its heading and the list beside it: the seconds chosen, or 0 after
// Esc (no limit).
int choose_time_limit();
// The list window itself, framed at (row, col): the same result. No window: the error box,
// and 0.
int time_limit_list(int row, int col, int width, int height);
