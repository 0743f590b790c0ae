// The decision of a key typed at a target, over plain values: in a drill and in a text with
// and without word wrap, which keys type the target, which leave, which step back, and
// which are mistakes.
#include "engine/typed_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint8_t esc = 27, enter = 13, backspace = 8, line_feed = 10;
constexpr int f1 = 0x3B, f5 = 0x3F, f6 = 0x40, esc_scan = 0x01, letter_scan = 0x1E;

TEST(TypedKey, EachKeyAtEachKindOfTarget) {
  const typing_rules drill{}, wrapped{true, true}, unwrapped{true, false};
  using e = typed_key_effect;
  struct {
    const char* what;
    uint8_t typed;
    int scan;
    uint8_t target;
    typing_rules rules;
    typed_key_effect effect;
  } cases[] = {
      {"the target", 'a', letter_scan, 'a', drill, e::right},
      {"the target in a text", 'a', letter_scan, 'a', wrapped, e::right},
      {"another letter", 'b', 0x30, 'a', drill, e::wrong},
      {"a capital for its small letter", 'A', letter_scan, 'a', unwrapped, e::wrong},
      {"Enter as a drill's Enter", enter, 0x1C, enter, drill, e::right},
      {"Enter at a drill's space", enter, 0x1C, ' ', drill, e::wrong},
      // Enter ends a line at its last space with word wrap, at its line feed without.
      {"Enter at the space, word wrap", enter, 0x1C, ' ', wrapped, e::right},
      {"Enter at the space, no word wrap", enter, 0x1C, ' ', unwrapped, e::wrong},
      {"Enter at the line feed, no word wrap", enter, 0x1C, line_feed, unwrapped, e::right},
      {"Enter at the line feed, word wrap", enter, 0x1C, line_feed, wrapped, e::wrong},
      {"Enter at a letter", enter, 0x1C, 'a', wrapped, e::wrong},
      {"Esc in a drill", esc, esc_scan, 'a', drill, e::leave},
      {"Esc in a text", esc, esc_scan, 'a', wrapped, e::leave},
      {"F1", 0, f1, 'a', drill, e::menu},
      {"F5 in a text", 0, f5, 'a', unwrapped, e::menu},
      {"F6, no menu key", 0, f6, 'a', drill, e::wrong},
      {"the key before F1", 0, f1 - 1, 'a', wrapped, e::wrong},
      {"Backspace in a text", backspace, 0x0E, 'a', wrapped, e::back},
      {"Backspace in a drill", backspace, 0x0E, 'a', drill, e::wrong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(typed_key_effect_at(c.typed, c.scan, c.target, c.rules), c.effect);
    EXPECT_EQ(is_right_key(c.typed, c.target, c.rules), c.effect == e::right);
  }
}

}  // namespace
