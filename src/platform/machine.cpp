// The machine's state, its connection to the front end, and the one place where the
// program's polling turns into blocking waits.
#include "platform/machine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font.h"
#include "platform/signals.h"
#include "platform/video.h"

Machine machine;

namespace {

// A loop that polls this many times in one tick with nothing changed is a busy loop: a PC
// would spin there without learning anything until the next tick. A pass of the key loop
// makes a handful of polls. A loop that redraws the screen on every pass without changing
// it is taken for a busy loop after many more.
constexpr int busy_loop_polls = 16;
constexpr int redrawing_loop_polls = 256;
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

uint64_t machine_tick(uint64_t ms) {
  return hw::ms_to_ticks(uint64_t(machine.clock.start_ms_of_day) + ms);
}

uint64_t machine_tick_start_ms(uint64_t tick) {
  uint64_t day_ms = hw::ticks_to_ms(tick), start = uint64_t(machine.clock.start_ms_of_day);
  return day_ms > start ? day_ms - start : 0;
}

// Counts the polls of the running tick. The program sees every clock value a PC polling at
// full speed would see, in the same order: the machine blocks only in a busy loop, and only
// until the next moment at which a clock it reads changes (the next tick, or the next second
// when it read the seconds), or input comes. A loop that has idled for a while without
// reading a tick clock (it watches the keyboard, or the seconds) then wakes once a second.
void machine_poll(uint8_t reads) {
  if (!machine.front || quitting) return;
  ClockState& c = machine.clock;
  uint64_t now = machine.front->now_ms();
  if (reads & reads_ticks) c.ticks_read_ms = now;
  if (machine.front->polls_cost_time()) {  // a busy PC: each poll a millisecond
    machine_wait_until(now + 1);
    return;
  }
  uint64_t tick = machine_tick(now);
  if (tick != c.poll_tick) {
    c.poll_tick = tick;
    c.quiet_polls = c.tick_polls = 0;
    c.seconds_read = false;
  }
  if (machine.generation != c.poll_stamp) {
    c.poll_stamp = machine.generation;
    c.quiet_polls = 0;
  }
  if (reads & reads_seconds) c.seconds_read = true;
  bool quiet = ++c.quiet_polls >= busy_loop_polls;
  bool redrawing = ++c.tick_polls >= redrawing_loop_polls;
  if (!quiet && !redrawing) return;

  uint64_t next_second = (now / 1000 + 1) * 1000;
  uint64_t deadline = machine_tick_start_ms(tick + 1);
  if (c.seconds_read) deadline = std::min(deadline, next_second);
  if (quiet && c.idle_waits >= long_idle_waits && now - c.ticks_read_ms >= ticks_memory_ms)
    deadline = next_second;
  uint32_t stamp = machine.generation;
  machine_wait_until(deadline);
  c.idle_waits = quiet && machine.generation == stamp ? c.idle_waits + 1 : 0;
  c.poll_tick = UINT64_MAX;  // the polls after a wait are counted afresh
}
