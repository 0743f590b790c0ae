// The keys of the statistics screen, decided over plain values: which leave it and with what
// in menu_key, which open a menu, which are refused with a cue, and which are ignored.
#include "stats/statistics_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int esc = 27, enter = 13, f1 = 0x3B, f3 = 0x3D, f5 = 0x3F, f6 = 0x40, f7 = 0x41,
              f8 = 0x42, f9 = 0x43, f10 = 0x44;

TEST(StatisticsKeys, EachKey) {
  struct {
    int key;
    bool leave;
    int menu_key, menu;
    bool refused, history;
  } cases[] = {
      {esc, true, esc, 0, false, false},
      {enter, true, f10, 0, false, false},  // Enter goes on as F10
      {f10, true, f10, 0, false, false},
      {f7, true, f7, 0, false, true},  // the performance history follows
      {f1, true, f1, 1, false, false},
      {f3, true, f3, 3, false, false},
      {f5, true, f5, 5, false, false},
      {f6, false, f6, 0, true, false},
      {f8, false, f8, 0, true, false},
      {f9, false, f9, 0, true, false},
      // Keys around the function keys, a letter and no key at all neither leave nor sound.
      {f1 - 1, false, f1 - 1, 0, false, false},
      {f10 + 1, false, f10 + 1, 0, false, false},
      {'a', false, 'a', 0, false, false},
      {0, false, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    statistics_key_choice k = statistics_key(c.key);
    EXPECT_EQ(k.leave, c.leave);
    EXPECT_EQ(k.menu_key, c.menu_key);
    EXPECT_EQ(k.menu, c.menu);
    EXPECT_EQ(k.refused, c.refused);
    EXPECT_EQ(k.history, c.history);
  }
}

}  // namespace
