// Waits on the DOS clock, which moves in steps of about 5.5 hundredths, and the two clocks
// of the typing runs, which count whole seconds of calendar time.
#include "services/clocks.h"

#include <algorithm>
#include <cstdio>

#include "state/run_state.h"

namespace {
// Two digits each: the longest time shown is 59:59 (a countdown at most 20 minutes).
void format_clock(char* text, int minutes, int seconds) {
  std::snprintf(text, clock_text_size, "%02u:%02u", unsigned(minutes) % 100,
                unsigned(seconds) % 100);
}
}  // namespace

// A PC spins here reading the DOS time and adding up its steps until they reach n. The
// tick at which they do follows from the clock's steps alone, so it is worked out first
// and waited for once: the sum and the last reading are the ones that loop would end with.
int wait_hundredths(int n) {
  uint64_t tick = clock_tick();
  last_clock_reading = dos_time_at(tick);
  unsigned sum = 0;
  while (sum < unsigned(std::max(n, 0))) {
    int before = last_clock_reading.hundredths;
    last_clock_reading = dos_time_at(++tick);
    sum += unsigned((last_clock_reading.hundredths - before + 100) % 100);
  }
  wait_for_tick(tick);
  return int(sum);
}

const char* elapsed_clock(int restart) {
  if (restart) clock_start = calendar_time();
  uint16_t s = uint16_t(calendar_time() - clock_start);
  elapsed_seconds = int16_t(s);
  format_clock(elapsed_text, s / 60 % 60, s % 60);  // whole hours are dropped
  return elapsed_text;
}

const char* countdown_clock(int limit) {
  if (limit != 0) {
    countdown_limit = int16_t(limit);
    elapsed_clock(1);
    format_clock(countdown_text, limit / 60, limit % 60);
    return countdown_text;
  }
  // The elapsed time is read back from its text, so a countdown past an hour starts over.
  int minutes = 0, seconds = 0;
  char separator = 0;
  std::sscanf(elapsed_clock(0), "%02d%c%02d", &minutes, &separator, &seconds);
  elapsed_seconds = int16_t(60 * minutes + seconds);
  if (elapsed_seconds >= countdown_limit) return nullptr;
  int left = countdown_limit - elapsed_seconds;
  format_clock(countdown_text, left / 60, left % 60);
  return countdown_text;
}
