// The keyboard poll with its shift state, the menu-key wait, Caps Lock, the waits, the run
// clock, the countdown and the sound cues.
#include <gtest/gtest.h>

#include <vector>

#include "fake_frontend.h"
#include "platform/keyboard.h"
#include "services/clocks.h"
#include "services/keyboard_poll.h"
#include "services/sound_cues.h"
#include "state/reset.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

class Polling : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    start_machine(&fe);
  }
  void TearDown() override { machine_stop(); }
  std::vector<int> tones() const {  // the tones played, the silences between left out
    std::vector<int> t;
    for (int hz : fe.sounds)
      if (hz) t.push_back(hz);
    return t;
  }
  FakeFrontEnd fe;
};

TEST_F(Polling, ShiftStateIsReadOnEveryPoll) {
  struct Case {
    uint8_t flags, ext;
    uint16_t caps, ctrl, alt;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {hw::kf_ctrl, hw::kx_left_ctrl, 0, 6, 0},
      {hw::kf_ctrl, hw::kx_right_ctrl, 0, 16, 0},
      {hw::kf_ctrl, hw::kx_left_ctrl | hw::kx_right_ctrl, 0, 16, 0},
      {hw::kf_alt, hw::kx_left_alt, 0, 0, 7},
      {hw::kf_alt, hw::kx_left_alt | hw::kx_right_alt, 0, 0, 17},
      {hw::kf_ctrl | hw::kf_alt, hw::kx_left_ctrl | hw::kx_right_alt, 0, 6, 17},
  };
  for (const Case& c : cases) {
    machine_set_modifiers(c.flags, c.ext);
    key_event = {99, 99, 99, 99, 99};
    EXPECT_EQ(poll_keyboard(), 0);
    EXPECT_EQ(key_event.key_char, 0);
    EXPECT_EQ(key_event.key_scan, 0);
    EXPECT_EQ(key_event.caps_lock_on, c.caps);
    EXPECT_EQ(key_event.ctrl_key, c.ctrl);
    EXPECT_EQ(key_event.alt_key, c.alt);
  }
  machine_set_modifiers(0, 0);
  machine_set_caps_lock(true);
  machine_key_word(0x1E41);
  EXPECT_EQ(poll_keyboard(), 1);
  EXPECT_EQ(key_event.key_char, 'A');
  EXPECT_EQ(key_event.key_scan, 0x1E);
  EXPECT_EQ(key_event.caps_lock_on, 1);
}

TEST_F(Polling, TheMenuKeyWaitPassesOverOtherKeys) {
  fe.pending_keys = {0x1E61, 0x3920, 0x3F00};  // a, Space, F5
  EXPECT_EQ(wait_menu_key(), 0x3F);
  EXPECT_EQ(tones(), (std::vector<int>{1000, 1000}));
  fe.pending_keys = {0x1E61, 0x011B};
  settings_record.quiet_mode = 1;
  fe.sounds.clear();
  EXPECT_EQ(wait_menu_key(), 27);
  EXPECT_TRUE(fe.sounds.empty());
  fe.pending_keys = {0x1C0D};
  EXPECT_EQ(wait_menu_key(), 13);
  fe.pending_keys = {0x4400};
  EXPECT_EQ(wait_menu_key(), 0x44);
}

TEST_F(Polling, CapsLockIsSwitchedInTheFlagByte) {
  set_caps_lock(1);
  EXPECT_NE(read_keyboard_flags() & hw::kf_caps_lock, 0);
  poll_keyboard();
  EXPECT_EQ(key_event.caps_lock_on, 1);
  set_caps_lock(0);
  EXPECT_EQ(read_keyboard_flags() & hw::kf_caps_lock, 0);
}

// A wait that a pass of a loop begins (a key test and a clock read first, at the start of a
// tick) ends at the very clock step at which its hundredths are reached: the polls before
// it cost no tick.
TEST_F(Polling, AWaitEndsAtTheFirstClockStepAtOrAfterIt) {
  auto hundredths = [&](uint64_t tick) {  // of the DOS time since the local midnight
    return tick * hw::pit_ticks_per_bios_tick * 100 / hw::pit_clock_hz;
  };
  uint64_t tick = machine_tick(0) + 5;
  for (int n : {0, 1, 3, 6, 12, 50, 100, 250}) {
    fe.now = machine_tick_start_ms(tick);
    key_ready();
    calendar_time();
    int waits = fe.waits;
    int got = wait_hundredths(n);
    uint64_t ticks = 0;  // wait_hundredths(0) returns after one reading
    while (hundredths(tick + ticks) - hundredths(tick) < uint64_t(n)) ++ticks;
    EXPECT_EQ(got, int(hundredths(tick + ticks) - hundredths(tick))) << n;
    EXPECT_EQ(fe.now, machine_tick_start_ms(tick + ticks)) << n;
    // The last reading is the clock at the end, and the ticks between cost no wake each.
    EXPECT_EQ(run_clock.last_clock_reading.hundredths, int(hundredths(tick + ticks) % 100)) << n;
    EXPECT_LE(fe.waits - waits, 1) << n;
    tick += ticks + 3;
  }
}

TEST_F(Polling, TheRunClockDropsWholeHours) {
  elapsed_clock(1);
  EXPECT_STREQ(elapsed_clock(0), "00:00");
  run_clock.clock_start -= 3725;
  EXPECT_STREQ(elapsed_clock(0), "02:05");
  EXPECT_EQ(run_clock.elapsed_seconds, 3725);
  fe.now += 5000;
  EXPECT_STREQ(elapsed_clock(1), "00:00");
}

TEST_F(Polling, TheCountdownRunsToItsLimit) {
  EXPECT_STREQ(countdown_clock(300), "05:00");
  fe.now += 61000;
  EXPECT_STREQ(countdown_clock(0), "03:59");
  EXPECT_EQ(run_clock.elapsed_seconds, 61);
  fe.now += 238000;
  EXPECT_STREQ(countdown_clock(0), "00:01");
  fe.now += 1000;
  EXPECT_EQ(countdown_clock(0), nullptr);
  fe.now += 100000;
  EXPECT_EQ(countdown_clock(0), nullptr);
}

TEST_F(Polling, TheElevenCues) {
  const std::vector<int> expected[] = {
      {},
      {},
      {750, 550, 650},
      {1500, 1400},
      {1300, 1550},
      {442, 555, 666},
      {520, 500, 550, 605, 716, 750},
      {600},
      {1760, 1760},
      {1760, 1700},
      {230},
  };
  for (int cue = 0; cue < 11; ++cue) {
    fe.sounds.clear();
    play_cue(cue);
    EXPECT_EQ(tones(), expected[cue]) << cue;
  }
  fe.sounds.clear();
  play_cue(-1);
  play_cue(11);
  settings_record.quiet_mode = 1;
  play_cue(2);
  EXPECT_TRUE(fe.sounds.empty());
}

TEST_F(Polling, TheErrorBeepIsOneShortToneUnlessQuiet) {
  fe.sounds.clear();
  uint64_t start = fe.now;
  error_beep();
  EXPECT_EQ(tones(), std::vector<int>{1000});
  EXPECT_LT(fe.now - start, hw::ticks_to_ms(2));
  fe.sounds.clear();
  settings_record.quiet_mode = 1;
  error_beep();
  EXPECT_TRUE(fe.sounds.empty());
}

TEST_F(Polling, ACueLastsItsTicks) {
  uint64_t start = fe.now;
  play_cue(6);  // 1 + 1 + 2 + 3 + 2 + 1 + 1 + 1 ticks
  EXPECT_GE(fe.now - start, hw::ticks_to_ms(11));
  EXPECT_LT(fe.now - start, hw::ticks_to_ms(13));
}

}  // namespace
