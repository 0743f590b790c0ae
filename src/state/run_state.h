// The typing run: the counters that the statistics screen reads, the target being prompted
// and its timing, and the run clock and countdown.
#pragma once
#include <cstdint>

#include "platform/clock.h"
#include "state/settings_record.h"

inline constexpr int clock_text_size = 6;

struct run_state {
  int16_t keystrokes = 0;    // keys read
  int16_t chars_done = 0;    // targets presented or text characters passed over
  int16_t target_chars = 0;  // characters the run asks for
  int16_t error_count = 0;   // wrong keystrokes or positions marked wrong
  // 1 from the start of a run until its first key: until then every clock update restarts
  // the run clock, so that the run time counts from the first keystroke.
  int16_t first_key_pending = 0;
  uint8_t target_char = 0;       // the character to type now
  int16_t prompt_elapsed = 0;    // hundredths since the target was presented
  int16_t prompt_threshold = 0;  // hundredths after which the next blink step is due
  // Compared whole by the tests of the reset.
  bool operator==(const run_state&) const = default;
};
extern run_state current_run;  // written by src/engine alone

// The clocks' readings: the DOS time last read, the run clock and the countdown.
struct run_clock_state {
  DosTime last_clock_reading{};  // the most recent reading by wait_hundredths or the prompting
  int64_t clock_start = 0;       // calendar time at which the run clock was last started
  int16_t elapsed_seconds = 0;   // seconds of the run clock at its latest update
  char elapsed_text[clock_text_size] = "00:00";    // "MM:SS" of the run clock
  int16_t countdown_limit = 0;                     // seconds of the countdown being run
  char countdown_text[clock_text_size] = "00:00";  // "MM:SS" still to go
  // Compared whole by the tests of the reset.
  bool operator==(const run_clock_state&) const = default;
};
extern run_clock_state run_clock;  // written by src/services alone

// The skill level's pace, 1 to 3, by which every prompting time is divided.
inline int pace() {
  int p = settings_record.pace_level;
  return p < 1 ? 1 : p > 3 ? 3 : p;
}
