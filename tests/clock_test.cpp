#include "platform/clock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "fake_frontend.h"
#include "platform/keyboard.h"

namespace {

class Clock : public ::testing::Test {
 protected:
  FakeFrontEnd fe;
  void start_at(int h, int m, int s) {
    fe.start_local = 1767225600 + h * 3600 + m * 60 + s;  // 2026-01-01 local
    start_machine(&fe);
  }
};

TEST_F(Clock, HundredthsAdvanceInTickSteps) {
  start_at(10, 0, 0);
  // Reading the clock in a loop sleeps from tick to tick, so the fake clock moves on.
  int last = -1, changes = 0;
  while (fe.now < 1000) {
    DosTime t = dos_time();
    int h = t.second * 100 + t.hundredths;
    if (h != last) {
      if (last >= 0) {
        int step = (h - last + 6000) % 6000;
        EXPECT_TRUE(step == 5 || step == 6) << "step " << step << " at " << fe.now;
      }
      last = h;
      ++changes;
    }
  }
  EXPECT_GE(changes, 18);  // 18.2 ticks a second
  EXPECT_LE(changes, 20);
}

TEST_F(Clock, TimeAndDateCrossMidnight) {
  start_at(23, 59, 59);
  fe.now = 0;
  DosTime t = dos_time();
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(dos_date().day, 1);
  fe.now = 2000;
  t = dos_time();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_LE(t.second, 1);
  DosDate d = dos_date();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 2);
  EXPECT_LT(bios_ticks(), 40u);
}

TEST_F(Clock, ToneWaitsForTickChangesAndIsLogged) {
  start_at(9, 0, 0);
  fe.now = 100;  // inside tick 1
  tone(1000, 2);
  EXPECT_EQ(fe.sounds, (std::vector<int>{1000, 0}));
  EXPECT_EQ(machine_tick(fe.now), machine_tick(100) + 2);
  EXPECT_EQ(fe.now, machine_tick_start_ms(machine_tick(100) + 2));  // at the change itself
  fe.sounds.clear();
  tone(0, 1);  // frequency 0 only waits
  EXPECT_TRUE(fe.sounds.empty());
}

// A pass of a loop reads the keyboard and the clocks once each and never sleeps, even when
// it begins a tick; only the same polls over and over in one tick, with nothing changed,
// make a busy loop, which sleeps until the next tick: it sees every tick, in order.
TEST_F(Clock, OnlyABusyLoopSleeps) {
  start_at(9, 0, 0);
  uint64_t tick = machine_tick(0) + 3;
  fe.now = machine_tick_start_ms(tick);  // the first moment of a tick
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_FALSE(key_ready());
    dos_time();
    calendar_time();
  }
  EXPECT_EQ(fe.waits, 0);
  EXPECT_EQ(fe.now, machine_tick_start_ms(tick));

  uint32_t last = bios_ticks();
  std::vector<uint64_t> woke;  // when each new tick was seen
  while (woke.size() < 20) {
    ASSERT_FALSE(key_ready());
    if (uint32_t t = bios_ticks(); t != last) {
      EXPECT_EQ(t, last + 1) << "a tick was skipped";
      last = t;
      woke.push_back(fe.now);
    }
  }
  for (size_t i = 0; i < woke.size(); ++i)
    EXPECT_EQ(woke[i], machine_tick_start_ms(tick + 1 + i)) << "seen late";
  EXPECT_EQ(fe.waits, 20);

  // A loop that writes the screen on every pass sleeps too, after many more polls.
  int waits = fe.waits;
  for (int i = 0; i < 1000; ++i) {
    machine_mark_changed();
    key_ready();
  }
  EXPECT_GE(fe.waits - waits, 3);
}

// A loop that watches the seconds sees each second change at its moment, not at the next
// tick after it.
TEST_F(Clock, ABusyLoopOnTheSecondsWakesAtTheSecond) {
  start_at(9, 0, 0);
  fe.now = 1950;
  int64_t start = calendar_time();
  while (calendar_time() == start) ASSERT_FALSE(key_ready());
  EXPECT_EQ(fe.now, 2000u);
  uint64_t ms = millis_since_start();
  while (millis_since_start() / 1000 == ms / 1000) {
  }
  EXPECT_EQ(fe.now, 3000u);
}

// How long a loop sleeps between polls once it has idled: tick by tick while it reads a tick
// clock, a second at a time when it watches only the keyboard or the seconds; a key, or a
// change on the screen, brings back the ticks.
TEST_F(Clock, AnIdleLoopWakesAsOftenAsWhatItWatchesChanges) {
  struct {
    const char* what;
    void (*poll)();
    int fewest, most;  // waits in 20 s
  } cases[] = {
      {"keyboard", [] { key_ready(); }, 50, 70},
      {"keyboard and seconds",
       [] {
         key_ready();
         calendar_time();
       },
       50, 70},
      {"keyboard and hundredths",
       [] {
         key_ready();
         dos_time();
       },
       360, 800},
  };
  for (auto c : cases) {
    fe.now = 0;
    fe.waits = 0;
    start_at(9, 0, 0);
    while (fe.now < 20000) c.poll();
    EXPECT_GE(fe.waits, c.fewest) << c.what;
    EXPECT_LE(fe.waits, c.most) << c.what;
    machine_stop();
  }
  // After a long idle spell, a key: the busy loop that follows sleeps a tick at most, not a
  // second.
  fe.now = 0;
  start_at(9, 0, 0);
  while (fe.now < 20000) key_ready();
  fe.pending_keys = {0x1E61};
  while (!key_ready()) {
  }
  read_key();
  uint64_t before = fe.now;
  int waits = fe.waits;
  while (fe.waits == waits) calendar_time();
  EXPECT_LE(fe.now - before, 55u);
}

}  // namespace
