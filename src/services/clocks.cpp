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
  run_clock.last_clock_reading = dos_time_at(tick);
  unsigned sum = 0;
  while (sum < unsigned(std::max(n, 0))) {
    int before = run_clock.last_clock_reading.hundredths;
    run_clock.last_clock_reading = dos_time_at(++tick);
    sum += unsigned((run_clock.last_clock_reading.hundredths - before + 100) % 100);
  }
  wait_for_tick(tick);
  return int(sum);
}

void take_clock_reading() {
  run_clock.last_clock_reading = dos_time();
}

int hundredths_since_reading() {
  int before = run_clock.last_clock_reading.hundredths;
  run_clock.last_clock_reading = dos_time();
  return (run_clock.last_clock_reading.hundredths - before + 100) % 100;
}

const char* elapsed_clock(int restart) {
  if (restart) run_clock.clock_start = calendar_time();
  uint16_t s = uint16_t(calendar_time() - run_clock.clock_start);
  run_clock.elapsed_seconds = int16_t(s);
  format_clock(run_clock.elapsed_text, s / 60 % 60, s % 60);  // whole hours are dropped
  return run_clock.elapsed_text;
}

const char* countdown_clock(int limit) {
  if (limit != 0) {
    run_clock.countdown_limit = int16_t(limit);
    elapsed_clock(1);
    format_clock(run_clock.countdown_text, limit / 60, limit % 60);
    return run_clock.countdown_text;
  }
  // The elapsed time is read back from its text, so a countdown past an hour starts over.
  int minutes = 0, seconds = 0;
  char separator = 0;
  std::sscanf(elapsed_clock(0), "%02d%c%02d", &minutes, &separator, &seconds);
  run_clock.elapsed_seconds = int16_t(60 * minutes + seconds);
  if (run_clock.elapsed_seconds >= run_clock.countdown_limit) return nullptr;
  int left = run_clock.countdown_limit - run_clock.elapsed_seconds;
  format_clock(run_clock.countdown_text, left / 60, left % 60);
  return run_clock.countdown_text;
}

void round_up_run_time() {
  if (run_clock.elapsed_seconds <= 0) run_clock.elapsed_seconds = 1;
}
