// Clocks and the speaker.
#pragma once
#include <cstdint>

struct DosTime {
  int hour, minute, second, hundredths;
  bool operator==(const DosTime&) const = default;
};
struct DosDate {
  int year, month, day, day_of_week;  // four-digit year; 0 = Sunday
};

// Derived from the 18.2 Hz tick count, as DOS does: hundredths advance in steps of ~5.5.
DosTime dos_time();
// The DOS time at a tick of the count that clock_tick() gives, as dos_time() reads it then.
DosTime dos_time_at(uint64_t tick);
// The BIOS ticks since the start day's midnight (not wrapped at midnight): a read of the
// clock, as dos_time() is.
uint64_t clock_tick();
// Waits until the tick count reaches `tick`, showing what changed first.
void wait_for_tick(uint64_t tick);
DosDate dos_date();
int64_t calendar_time();  // local wall time, whole seconds (as time())
uint64_t millis_since_start();
uint32_t bios_ticks();  // ticks since midnight, 0x40:0x6C

// Plays a square wave of `frequency` Hz until the tick counter has changed `ticks` times;
// frequency 0 only waits.
void tone(int frequency, int ticks);
