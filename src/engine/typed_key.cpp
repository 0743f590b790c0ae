// The decision of a typed key: the right key first (whatever else it is), then the keys that
// leave, then Backspace in a text; anything else is wrong.
#include "engine/typed_key.h"

#include "services/key_codes.h"

bool is_menu_key(int scan) {
  return scan >= scan::f1 && scan <= scan::f5;
}

bool is_right_key(uint8_t typed, uint8_t target, typing_rules rules) {
  bool enter_ends_line = rules.text && typed == key_char::carriage_return &&
                         target == (rules.word_wrap ? uint8_t(' ') : key_char::line_feed);
  return typed == target || enter_ends_line;
}

typed_key_effect typed_key_effect_at(uint8_t typed, int scan, uint8_t target, typing_rules rules) {
  if (is_right_key(typed, target, rules)) return typed_key_effect::right;
  if (typed == key_char::esc) return typed_key_effect::leave;
  if (is_menu_key(scan)) return typed_key_effect::menu;
  if (rules.text && typed == key_char::backspace) return typed_key_effect::back;
  return typed_key_effect::wrong;
}
