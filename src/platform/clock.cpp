// Clocks derived from the front end's milliseconds, and the speaker.
#include "platform/clock.h"

#include <ctime>

#include "platform/machine.h"

namespace {

uint64_t now_ms() {
  return machine_now_ms();
}

uint64_t ticks_since_start_day() {
  return machine_tick(now_ms());
}

}  // namespace

uint32_t bios_ticks() {
  machine_poll(reads_ticks);
  return uint32_t(ticks_since_start_day() % hw::bios_ticks_per_day);
}

DosTime dos_time() {
  machine_poll(reads_ticks);
  return dos_time_at(ticks_since_start_day());
}

DosTime dos_time_at(uint64_t tick) {
  // DOS keeps the time as a tick count and converts it on each call, so the hundredths
  // move in steps of about 5.5.
  uint64_t ticks = tick % hw::bios_ticks_per_day;
  uint64_t hundredths = ticks * hw::pit_ticks_per_bios_tick * 100 / hw::pit_clock_hz;
  DosTime t;
  t.hundredths = int(hundredths % 100);
  uint64_t s = hundredths / 100;
  t.second = int(s % 60);
  t.minute = int(s / 60 % 60);
  t.hour = int(s / 3600 % 24);
  return t;
}

DosDate dos_date() {
  // The date follows the tick count across midnight, as the time does.
  int64_t day_start = machine.clock.start_local_seconds - machine.clock.start_ms_of_day / 1000;
  int64_t days = int64_t(ticks_since_start_day() / hw::bios_ticks_per_day);
  std::time_t t = std::time_t(day_start + days * 86400);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return DosDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

int64_t calendar_time() {
  machine_poll(reads_seconds);
  return machine.clock.start_local_seconds + int64_t(now_ms() / 1000);
}

uint64_t millis_since_start() {
  machine_poll(reads_ticks | reads_seconds);
  return now_ms();
}

void tone(int frequency, int ticks) {
  FrontEnd* fe = machine.front;
  if (frequency > 0 && fe) {
    fe->tone(frequency, ticks);
    fe->sound(frequency);
    machine.speaker_hz = frequency;
  }
  // The changes of the tick counter: the BIOS ticks, on which the DOS time moves too.
  wait_for_tick(machine_tick(now_ms()) + uint64_t(ticks > 0 ? ticks : 0));
  if (frequency > 0 && fe) {
    fe->sound(0);
    machine.speaker_hz = 0;
  }
}

uint64_t clock_tick() {
  machine_poll(reads_ticks);
  return ticks_since_start_day();
}

void wait_for_tick(uint64_t tick) {
  while (machine.front && !machine_quitting() && machine_tick(now_ms()) < tick)
    machine_wait_until(machine_tick_start_ms(tick));
}
