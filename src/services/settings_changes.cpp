// The changes to the settings record.
#include "services/settings_changes.h"

#include <cstdio>

void take_settings(const settings_data& s) {
  settings_record = s;
}

void choose_exercise_kind(int16_t kind) {
  settings_record.exercise_kind = kind;
}

void choose_selection(int16_t kind, uint8_t code) {
  settings_record.exercise_kind = kind;
  settings_record.selection_code = code;
}

void choose_menu(int16_t menu) {
  settings_record.current_menu = menu;
}

void note_screen_mode(int16_t mode) {
  settings_record.screen_mode = mode;
}

void choose_exercise_file(const char* name) {
  std::snprintf(settings_record.exercise_file, sizeof settings_record.exercise_file, "%s", name);
}

void set_checked_items(const uint16_t (&items)[checked_items_count]) {
  std::memcpy(settings_record.checked_items, items, sizeof settings_record.checked_items);
}

void set_setting(int16_t settings_data::*field, int16_t value) {
  settings_record.*field = value;
}

void take_options(const options_data& o) {
  options_record = o;
}

void set_option(int16_t options_data::*field, int16_t value) {
  options_record.*field = value;
}
