// The tick marks of the menu entries and the switches they show.
#include "menus/menu_commands.h"
#include "menus/menu_driver.h"
#include "menus/menu_table.h"
#include "services/settings_changes.h"

int16_t flip_switch(int16_t options_data::*field) {
  set_option(field, options_record.*field ? 0 : 1);
  return options_record.*field;
}

int16_t flip_switch(int16_t settings_data::*field) {
  set_setting(field, settings_record.*field ? 0 : 1);
  return settings_record.*field;
}

void set_entry_mark(int menu, int entry, bool ticked) {
  menu_entries.labels[menu][entry][0] = tick_chars[ticked ? 1 : 0];
}

bool entry_ticked(int menu, int entry) {
  return menu_table[menu].items[entry].label[0] == tick_char;
}

void set_own_mark(bool ticked) {
  set_entry_mark(menus_shown.shown_menu, menus_shown.highlighted_item, ticked);
}
