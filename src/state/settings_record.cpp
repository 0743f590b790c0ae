// The records' defaults: the state of a new user.
#include "state/settings_record.h"

#include <cstring>

// Each record starts as all zero bytes and gets only the defaults that differ, so reserved bytes
// and text tails stay 0. The globals use the same builders as reset_state.
settings_data default_settings() {
  settings_data s{};
  std::memcpy(s.signature, record_signature, sizeof s.signature);
  // Eight letters fill a ten-byte field that needs no NUL; its last two bytes stay 0.
  std::memcpy(s.save_date, "mmddyyyy", 8);
  std::memcpy(s.save_time, "hhmmss", 6);
  std::memcpy(s.time_limit_text, "00:00", 6);
  s.selection_code = 1;
  s.current_menu = 1;
  s.skill_level = 1;
  s.screen_mode = 1;
  s.beep_errors = 1;
  s.word_wrap = 1;
  s.pace_level = 1;
  s.drill_count = 20;
  s.time_limit = -1;
  s.end_marker = -1;
  return s;
}

options_data default_options() {
  options_data o{};
  std::memcpy(o.signature, record_signature, sizeof o.signature);
  std::strcpy(o.user_name, "Newuser");
  o.end_marker = -1;
  return o;
}

settings_data settings_record = default_settings();
options_data options_record = default_options();
options_data options_image = default_options();
