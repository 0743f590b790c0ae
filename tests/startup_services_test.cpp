// The services start-up provides to the rest of the program: the typing screen's areas,
// the random generator, and the pauses and key waits.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "keyboard/screen_areas.h"
#include "platform/keyboard.h"
#include "services/key_waits.h"
#include "services/keyboard_poll.h"
#include "services/random.h"

namespace {

class StartupServices : public ControlTest {};

TEST_F(StartupServices, ScreenAreasCentreThePictureAtTheBottom) {
  typing_screen.screen_width = 640;
  typing_screen.screen_height = 480;
  keyboard_layout.picture_width = 601;
  keyboard_layout.picture_height = 200;
  compute_screen_areas();
  EXPECT_EQ(typing_screen.keyboard_area.left, 19);
  EXPECT_EQ(typing_screen.keyboard_area.top, 279);
  EXPECT_EQ(typing_screen.keyboard_area.right, 619);
  EXPECT_EQ(typing_screen.keyboard_area.bottom, 479);
  EXPECT_EQ(typing_screen.top_area.right, 639);
  EXPECT_EQ(typing_screen.top_area.bottom, 278);
  EXPECT_EQ(typing_screen.top_area.width, 640);
  EXPECT_EQ(typing_screen.top_area.height, 280);
  EXPECT_EQ(typing_screen.full_screen.right, 639);
  EXPECT_EQ(typing_screen.full_screen.bottom, 479);
}

TEST_F(StartupServices, RandomGeneratorIsTheClassicLinearCongruentialOne) {
  // Seed 1 pins the exact sequence; the second seed only has its range checked.
  seed_random(1);
  const int first[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int want : first) EXPECT_EQ(random_number(), want);
  seed_random(0xFFFF);
  for (int i = 0; i < 1000; ++i) {
    int r = random_number();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, random_max);
  }
}

TEST_F(StartupServices, PauseCountsWholeSecondsOfTheProgramClock) {
  fe_.now = 1500;  // in second 1: a pause of 2 seconds ends when second 3 begins
  pause_or_key(2);
  EXPECT_GE(fe_.now, 3000u);
  // Two full seconds counted from 1500 would end at 3500, which this bound rules out.
  EXPECT_LT(fe_.now, 3100u);
}

TEST_F(StartupServices, PauseEndsAtOnceOnAKeyAndLeavesIt) {
  fe_.now = 1000;
  fe_.pending_keys = {key_x};
  pause_or_key(40);
  EXPECT_LT(fe_.now, 1100u);
  // The key that ended the pause is still waiting, and the next call needs it there:
  // pause_then_flush ends on it and takes it out.
  EXPECT_TRUE(key_ready());
  EXPECT_EQ(pause_then_flush(40), 0);
  EXPECT_FALSE(key_ready());
}

TEST_F(StartupServices, WaitAnyKeyPassesOverTheTwoKey) {
  fe_.pending_keys = {key_2, key_2, key_x, key_y};
  EXPECT_EQ(wait_any_key(), 0);
  // The wait skips both key_2 presses and consumes key_x, which leaves key_y as the next key.
  EXPECT_EQ(read_key(), key_y);
}

TEST_F(StartupServices, ResetKeyStateEmptiesTheBufferAndThePolledFields) {
  machine_key_word(key_x);
  // Each field gets a value other than 0, so that a field the reset misses is noticed.
  key_event = {'x', 0x2D, 1, 6, 7};
  reset_key_state();
  EXPECT_FALSE(key_ready());
  EXPECT_EQ(key_event.key_char, 0);
  EXPECT_EQ(key_event.key_scan, 0);
  EXPECT_EQ(key_event.caps_lock_on, 0);
  EXPECT_EQ(key_event.ctrl_key, 0);
  EXPECT_EQ(key_event.alt_key, 0);
}

}  // namespace
