#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_frontend.h"

namespace {

class Keys : public ::testing::Test {
 protected:
  FakeFrontEnd fe;
  void SetUp() override { start_machine(&fe); }
};

TEST_F(Keys, BreakCombinationsBecomeTheNeutralKey) {
  struct Case {
    uint8_t mods, scan, ch;
  } cases[] = {
      {hw::kf_ctrl, hw::scan::c, 'c'},
      {hw::kf_ctrl, hw::scan::del, 0},
      {hw::kf_alt, hw::scan::del, 0},
      {hw::kf_ctrl | hw::kf_alt, hw::scan::del, 0},
  };
  for (const Case& c : cases) {
    machine_set_modifiers(c.mods, 0);
    // A break combination is not swallowed: the press still queues a word to read.
    machine_key_press(c.scan, c.ch, false);
    ASSERT_TRUE(key_ready());
    EXPECT_EQ(read_key(), hw::neutral_key);
  }
}

TEST_F(Keys, TheMachinesCapsLockDecidesLetters) {
  machine_set_modifiers(0, 0);
  machine_set_caps_lock(true);
  machine_key_press(0x1E, 'a', false);  // host without Caps Lock typed 'a'
  EXPECT_EQ(read_key(), 0x1E41);
  write_keyboard_flags(read_keyboard_flags() & ~hw::kf_caps_lock);  // the program switches it off
  machine_key_press(0x1E, 'A', true);                               // the host still has it on
  // With the host's lock undone and the machine's off, 'A' (0x41) goes back to 'a' (0x61).
  EXPECT_EQ(read_key(), 0x1E61);
  EXPECT_EQ(keyboard_service(0x12) & hw::kf_caps_lock, 0);
}

TEST_F(Keys, BufferKeepsFifteenKeysAndFlushEmptiesIt) {
  for (int i = 0; i < 20; ++i) machine_key_word(uint16_t(0x1E00 + 'a' + i));
  // Service 1 only peeks: 'a' stays in the buffer and is counted again by the loop below.
  EXPECT_EQ(keyboard_service(1), 0x1E00 + 'a');
  int n = 0;
  while (key_ready()) {
    read_key();
    ++n;
  }
  EXPECT_EQ(n, 15);
  machine_key_word(0x011B);
  flush_keys();
  EXPECT_FALSE(key_ready());
}

// Keys past the full buffer are dropped, and the program hears of it once at its next look
// for a key, and again only when more are dropped.
TEST_F(Keys, KeysDroppedAtAFullBufferAreToldOnce) {
  static int told = 0;
  told = 0;
  set_full_buffer_handler([] { ++told; });
  for (int i = 0; i < 14; ++i) machine_key_word(0x1E61);
  EXPECT_TRUE(key_ready());
  EXPECT_EQ(told, 0);  // the fifteen places are not all taken
  for (int i = 0; i < 6; ++i) machine_key_word(0x1E61);
  EXPECT_TRUE(key_ready());
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(key_ready());
  EXPECT_EQ(told, 1);
  read_key();
  machine_key_word(0x1E61);  // takes the place read
  EXPECT_TRUE(key_ready());
  EXPECT_EQ(told, 1);
  machine_key_word(0x1E61);
  EXPECT_TRUE(key_ready());
  EXPECT_EQ(told, 2);
  set_full_buffer_handler(nullptr);
}

TEST_F(Keys, ExtendedShiftStateHasSeparateCtrlAndAltBits) {
  // Right Ctrl with left Alt: the low byte tells only that Ctrl and Alt are down, the high byte on
  // which side.
  machine_set_modifiers(hw::kf_left_shift | hw::kf_ctrl | hw::kf_alt,
                        hw::kx_right_ctrl | hw::kx_left_alt);
  uint16_t s = keyboard_service(0x12);
  EXPECT_EQ(s & 0xFF, hw::kf_left_shift | hw::kf_ctrl | hw::kf_alt);
  EXPECT_EQ(s >> 8, hw::kx_right_ctrl | hw::kx_left_alt);
}

}  // namespace
