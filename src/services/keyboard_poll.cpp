// Polling the BIOS keyboard service.
#include "services/keyboard_poll.h"

#include "platform/keyboard.h"
#include "services/key_codes.h"
#include "services/sound_cues.h"

namespace {
// High byte of the extended shift state: the separate left and right keys.
constexpr uint16_t left_ctrl = 0x0100, left_alt = 0x0200, right_ctrl = 0x0400, right_alt = 0x0800;
constexpr uint16_t caps_lock = 0x0040;  // also the Caps Lock bit of the flag byte
}  // namespace

int poll_keyboard() {
  key_event.key_char = 0;
  key_event.key_scan = 0;
  uint16_t shift = keyboard_service(0x12);
  key_event.caps_lock_on = (shift & caps_lock) ? 1 : 0;
  key_event.ctrl_key = (shift & right_ctrl) ? 16 : (shift & left_ctrl) ? 6 : 0;
  key_event.alt_key = (shift & right_alt) ? 17 : (shift & left_alt) ? 7 : 0;
  if (!keyboard_service(1)) return 0;
  uint16_t key = keyboard_service(0);
  key_event.key_scan = key >> 8;
  key_event.key_char = uint8_t(key & 0xFF);
  return 1;
}

int wait_menu_key() {
  for (;;) {
    if (!poll_keyboard()) continue;
    if (key_event.key_char == key_char::esc) return key_char::esc;
    if (key_event.key_char == key_char::enter) return key_char::enter;
    if (key_event.key_scan >= scan::f1 && key_event.key_scan <= scan::f10)
      return key_event.key_scan;
    error_beep();
  }
}

void set_caps_lock(int on) {
  uint8_t flags = read_keyboard_flags();
  write_keyboard_flags(on ? uint8_t(flags | caps_lock) : uint8_t(flags & ~caps_lock));
}

void forget_caps_lock_reading() {
  key_event.caps_lock_on = 0;
}
