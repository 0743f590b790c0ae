// Pauses and key waits.
#include "services/key_waits.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "services/key_codes.h"
#include "services/keyboard_poll.h"

void pause_or_key(int seconds) {
  uint64_t start = millis_since_start() / 1000;
  while (!key_ready() && int64_t(millis_since_start() / 1000 - start) < seconds) {
  }
}

int pause_then_flush(int seconds) {
  pause_or_key(seconds);
  flush_keys();
  return 0;
}

// The "2" key of the main row is read and passed over.
int wait_any_key() {
  while (read_key() >> 8 == scan::digit_2) {
  }
  return 0;
}

void reset_key_state() {
  flush_keys();
  key_event = key_event_fields{};
}
