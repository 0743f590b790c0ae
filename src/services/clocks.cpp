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
  current_run.last_clock_reading = dos_time_at(tick);
  unsigned sum = 0;
  while (sum < unsigned(std::max(n, 0))) {
    int before = current_run.last_clock_reading.hundredths;
    current_run.last_clock_reading = dos_time_at(++tick);
    sum += unsigned((current_run.last_clock_reading.hundredths - before + 100) % 100);
  }
  wait_for_tick(tick);
  return int(sum);
}

const char* elapsed_clock(int restart) {
  if (restart) current_run.clock_start = calendar_time();
  uint16_t s = uint16_t(calendar_time() - current_run.clock_start);
  current_run.elapsed_seconds = int16_t(s);
  format_clock(current_run.elapsed_text, s / 60 % 60, s % 60);  // whole hours are dropped
  return current_run.elapsed_text;
}

const char* countdown_clock(int limit) {
  if (limit != 0) {
    current_run.countdown_limit = int16_t(limit);
    elapsed_clock(1);
    format_clock(current_run.countdown_text, limit / 60, limit % 60);
    return current_run.countdown_text;
  }
  // The elapsed time is read back from its text, so a countdown past an hour starts over.
  int minutes = 0, seconds = 0;
  char separator = 0;
  std::sscanf(elapsed_clock(0), "%02d%c%02d", &minutes, &separator, &seconds);
  current_run.elapsed_seconds = int16_t(60 * minutes + seconds);
  if (current_run.elapsed_seconds >= current_run.countdown_limit) return nullptr;
  int left = current_run.countdown_limit - current_run.elapsed_seconds;
  format_clock(current_run.countdown_text, left / 60, left % 60);
  return current_run.countdown_text;
}
