// Totals of the session since start-up, changed only by the statistics screen and never
// saved.
#pragma once
#include <cstdint>

struct session_statistics {
  int16_t best_net_wpm = 0;
  // Kept wide, so that the average stays the average of every run however long the session.
  int64_t net_wpm_sum = 0;
  int32_t statistics_count = 0;
  int16_t average_net_wpm = 0;
  int16_t drills_done = 0;     // drills with at least one character done
  int16_t exercises_done = 0;  // exercises with at least one character done
  // Compared whole by the tests of the reset.
  bool operator==(const session_statistics&) const = default;
};
extern session_statistics session_totals;  // written by src/stats alone
