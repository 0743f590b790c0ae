// A year of days coloured by the minutes typed on each, with the current and the longest
// streak of days in a row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/history_file.h"

struct streaks {
  int current = 0;  // days in a row up to today, or up to yesterday when today has no run yet
  int longest = 0;
};
streaks practice_streaks(const std::vector<history_data>& runs, int32_t today);

// The section of the page, for the 53 weeks up to the week of `today` (YYYYMMDD).
std::string calendar_section(const std::vector<history_data>& runs, int32_t today);
