// The switches of the KEYBOARD HELPERS menu and the drill count.

#include "editors/drill_count_editor.h"
#include "menus/menu_commands.h"
#include "menus/menu_driver.h"
#include "menus/selection.h"
#include "services/settings_changes.h"
#include "state/settings_record.h"

// Each switch shows on its own entry, except the error beep, which shows on entry `entry`
// of the menu: Quiet Mode switches the beep off through it as well.
template <int16_t settings_data::*option>
int toggle_keyboard_option(int entry, int) {
  int16_t on = flip_switch(option);
  if constexpr (option == &settings_data::beep_errors) {
    set_entry_mark(menus_shown.shown_menu, entry, on);
  } else {
    set_own_mark(on);
  }
  // In both directions: with the sound off there is no beep, and turned on it stays off
  // until the user asks for it.
  if constexpr (option == &settings_data::quiet_mode)
    if (settings_record.beep_errors) toggle_keyboard_option<&settings_data::beep_errors>(entry, 0);
  return 0;
}
template int toggle_keyboard_option<&settings_data::quiet_mode>(int, int);
template int toggle_keyboard_option<&settings_data::hidden_keys>(int, int);
template int toggle_keyboard_option<&settings_data::outline_home_keys>(int, int);
template int toggle_keyboard_option<&settings_data::beep_errors>(int, int);
template int toggle_keyboard_option<&settings_data::finger_lines>(int, int);
template int toggle_keyboard_option<&settings_data::word_wrap>(int, int);

// The settings of a new user: sound on, error beep on, keys shown, no boxes, no lines, word
// wrap on.
int reset_keyboard_options(int beep, int wrap) {
  set_setting(&settings_data::beep_errors, 1);
  for (auto option : {&settings_data::finger_lines, &settings_data::outline_home_keys,
                      &settings_data::hidden_keys, &settings_data::quiet_mode})
    set_setting(option, 0);
  untick_menu_items(keyboard_helpers_menu);
  set_setting(&settings_data::word_wrap, 1);
  set_entry_mark(keyboard_helpers_menu, beep, true);
  set_entry_mark(keyboard_helpers_menu, wrap, true);
  return 0;
}

int change_drill_count(int, int) {
  if (edit_drill_count() == 1) {
    set_setting(&settings_data::drill_count, int16_t(take_drill_count()));
  }
  return 0;
}
