// The commands that leave the menus, move through the cascade, and set the skill level and
// the two save switches.
#include <initializer_list>

#include "menus/menu_commands.h"
#include "menus/menu_driver.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "services/session_navigation.h"
#include "services/settings_changes.h"
#include "state/settings_record.h"

namespace {
// Commands for the menu driver: those that end the menus return leave_menus, the rest return 0.
// Movement through the cascade is done by storing the next menu in shown_menu, and the way back
// first closes the window being left. Help and exit pass their request on through
// settings_record.exercise_kind, with the kind it replaces kept in resume_kind.
constexpr int kind_exit_prompt = -1, kind_help = 9;
constexpr int skill_entry_1 = 6;  // main-menu entries 6, 7, 8: the three skill levels
}  // namespace

int begin_typing(int, int) {
  return leave_menus;
}

int quick_help(int, int topic) {
  note_help_topic(topic);
  note_resume_kind(settings_record.exercise_kind);
  choose_exercise_kind(kind_help);
  return leave_menus;
}

int exit_to_dos(int, int) {
  note_resume_kind(settings_record.exercise_kind);
  choose_exercise_kind(kind_exit_prompt);
  return leave_menus;
}

int show_beginner_menu(int, int) {
  menus_shown.shown_menu = beginner_menu;
  return 0;
}

int show_intermediate_menu(int, int) {
  menus_shown.shown_menu = intermediate_menu;
  return 0;
}

int show_advanced_menu(int, int) {
  menus_shown.shown_menu = advanced_menu;
  return 0;
}

int show_options_menu(int, int) {
  menus_shown.shown_menu = keyboard_helpers_menu;
  return 0;
}

int back_to_main(int, int) {
  close_menu(beginner_menu);
  menus_shown.shown_menu = main_menu;
  return 0;
}

int back_to_beginner(int, int) {
  close_menu(intermediate_menu);
  menus_shown.shown_menu = beginner_menu;
  return 0;
}

int back_to_intermediate(int, int) {
  close_menu(advanced_menu);
  menus_shown.shown_menu = intermediate_menu;
  return 0;
}

int back_to_advanced(int, int) {
  close_menu(keyboard_helpers_menu);
  menus_shown.shown_menu = advanced_menu;
  return 0;
}

int options_to_main(int, int) {
  close_menu(keyboard_helpers_menu);
  for (int m : {advanced_menu, intermediate_menu, beginner_menu})
    if (menu_entries.windows[m].window_open) close_menu(m);
  menus_shown.shown_menu = main_menu;
  return 0;
}

// Level 1, 2 or 3: the drill count 20, 40 or 60 and the prompting pace.
template <int level>
int set_skill(int, int) {
  for (int l = 1; l <= 3; ++l) set_entry_mark(main_menu, skill_entry_1 + l - 1, l == level);
  set_setting(&settings_data::skill_level, level);
  set_setting(&settings_data::drill_count, int16_t(20 * level));
  set_setting(&settings_data::pace_level, level);
  return 0;
}
template int set_skill<1>(int, int);
template int set_skill<2>(int, int);
template int set_skill<3>(int, int);

int toggle_save_settings(int, int) {
  set_own_mark(flip_switch(&options_data::save_settings_flag));
  return 0;
}

int toggle_save_statistics(int, int) {
  set_own_mark(flip_switch(&options_data::save_statistics_flag));
  return 0;
}
