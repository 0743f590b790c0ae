// Clocks and the speaker.
#pragma once
#include <cstdint>

struct DosTime {
  int hour, minute, second, hundredths;
};
struct DosDate {
  int year, month, day, day_of_week;  // four-digit year; 0 = Sunday
};

// Derived from the 18.2 Hz tick count, as DOS does: hundredths advance in steps of ~5.5.
DosTime dos_time();
DosDate dos_date();
int64_t calendar_time();      // local wall time, whole seconds (as time())
uint64_t millis_since_start();
uint32_t bios_ticks();        // ticks since midnight, 0x40:0x6C

// Plays a square wave of `frequency` Hz until the tick counter has changed `ticks` times;
// frequency 0 only waits.
void tone(int frequency, int ticks);
