// The machine's state, its connection to the front end, and the one place where the
// program's polling turns into blocking waits.
#include "platform/machine.h"

#include <cstdlib>

#include "platform/font.h"
#include "platform/signals.h"
#include "platform/video.h"

Machine machine;

namespace {

// How long after its last read a tick clock counts as watched, and how many quiet waits
// (about two seconds of ticks) make a long idle spell.
constexpr uint64_t ticks_memory_ms = 2000;
constexpr int long_idle_waits = 36;

void (*quit_handler)() = nullptr;
bool quitting = false;  // the quit handler is running: nothing may wait any more
bool stopped = true;
}  // namespace

bool machine_start(FrontEnd* front, const std::string& font_path, std::string& error) {
  if (!load_font(font_path, error)) return false;
  machine = Machine{};
  machine.front = front;
  quitting = false;
  stopped = false;
  if (front) {
    int64_t local = front->start_local_seconds();
    machine.clock.start_local_seconds = local;
    int64_t sec_of_day = ((local % 86400) + 86400) % 86400;
    machine.clock.start_ms_of_day = int(sec_of_day * 1000);
  }
  set_video_mode(hw::mode_text);
  return true;
}

void machine_stop() {
  if (stopped) return;
  stopped = true;
  if (machine.front) {
    machine.front->sound(0);
    machine.front->shutdown();
  }
}

void set_quit_handler(void (*handler)()) {
  quit_handler = handler;
}

void request_quit() {
  machine.quit_requested = true;
}

bool machine_quitting() {
  return quitting;
}

// Leaves through the program's exit path once; it is expected not to return.
void machine_check_quit() {
  if (quit_signal_received()) machine.quit_requested = true;
  if (!machine.quit_requested || quitting) return;
  quitting = true;
  if (machine.front) machine.front->sound(0);
  if (quit_handler) quit_handler();
  machine_stop();
  std::exit(0);
}

void machine_mark_changed() {
  ++machine.generation;
}

void machine_present(bool force) {
  if (!machine.front || machine.generation == machine.presented) return;
  uint64_t now = machine.front->now_ms();
  if (!force && now - machine.last_present_ms < 16) return;
  machine.front->present();
  machine.presented = machine.generation;
  machine.last_present_ms = now;
}

void machine_wait_until(uint64_t deadline_ms) {
  machine_check_quit();
  if (!machine.front || quitting) return;
  machine_present(true);
  machine.front->wait_until(deadline_ms);
  machine_check_quit();
}

uint64_t machine_now_ms() {
  return machine.front ? machine.front->now_ms() : 0;
}

// A query that found nothing to do (no key waiting, a clock read). The first such query in
// a tick returns at once; a repeat in the same tick with nothing changed in between waits
// for input or for the next tick, so that a polling loop sleeps instead of spinning. A loop
// that has idled for a while without reading a tick clock (it watches the keyboard, or the
// seconds) waits for the next second instead: it wakes once a second and not 18 times.
void machine_idle_query(bool tick_clock) {
  if (!machine.front || quitting) return;
  ClockState& c = machine.clock;
  uint64_t now = machine.front->now_ms();
  if (tick_clock) c.ticks_read_ms = now;
  uint64_t tick = hw::ms_to_ticks(now);
  uint64_t stamp = machine.generation;
  if (tick == c.idle_tick && (stamp == c.idle_stamp || ++c.idle_repeats > 200)) {
    bool long_idle = c.idle_waits >= long_idle_waits && now - c.ticks_read_ms >= ticks_memory_ms;
    machine_wait_until(long_idle ? (now / 1000 + 1) * 1000 : hw::ticks_to_ms(tick + 1));
    c.idle_waits = machine.generation == stamp ? c.idle_waits + 1 : 0;
    tick = hw::ms_to_ticks(machine.front->now_ms());
  }
  if (tick != c.idle_tick) c.idle_repeats = 0;
  c.idle_tick = tick;
  c.idle_stamp = machine.generation;
}
