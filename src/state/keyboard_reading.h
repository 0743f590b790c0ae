// The last reading of the keyboard poll: the key read and the state of Caps Lock, Ctrl and
// Alt.
#pragma once
#include <cstdint>

struct key_event_fields {
  uint8_t key_char = 0;       // character of the key read, 0 when none or it has none
  uint16_t key_scan = 0;      // scan code of the key read, 0 when none
  uint16_t caps_lock_on = 0;  // 1 while Caps Lock is on
  uint16_t ctrl_key = 0;      // 6 left Ctrl, 16 right (also both), 0 none
  uint16_t alt_key = 0;       // 7 left Alt, 17 right (also both), 0 none
  // Compared whole by the tests of the reset.
  bool operator==(const key_event_fields&) const = default;
};
extern key_event_fields key_event;  // written by src/services alone
