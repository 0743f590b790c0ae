// The commands that the menu entries call as command(param1, param2). Result 99 leaves the
// menus so that the main loop acts on exercise_kind; 0 shows shown_menu again. A command
// that ticks "its own entry" ticks entry highlighted_item of menu shown_menu.
#pragma once
#include <cstdint>
#include <string>

#include "menus/menu_driver.h"
#include "state/settings_record.h"

// Leaving the menus.
int begin_typing(int, int);
int quick_help(int menu, int topic);  // help_topic = topic; exercise_kind 9
int exit_to_dos(int, int);            // exercise_kind -1: the exit prompt

// Navigation: forward leaves the menu behind open, back closes the menu left.
int show_beginner_menu(int, int);
int show_intermediate_menu(int, int);
int show_advanced_menu(int, int);
int show_options_menu(int, int);
int back_to_main(int, int);
int back_to_beginner(int, int);
int back_to_intermediate(int, int);
int back_to_advanced(int, int);
int options_to_main(int, int);  // closes every menu of the cascade

// Main-menu settings. set_skill is instantiated for levels 1, 2 and 3.
template <int level>
int set_skill(int, int);
int toggle_save_settings(int, int);
int toggle_save_statistics(int, int);

// Drill choices of BEGINNER DRILLS; param1 is the entry's own index there.
int choose_home_keys(int entry, int);
int toggle_punctuation(int entry, int);
int toggle_capitals_only(int entry, int);
int choose_all_characters(int entry, int);
int choose_your_own(int entry, int);
int toggle_kaps_for_kids(int, int);

// Exercise choices of INTERMEDIATE and ADVANCED EXERCISES; `number` names ks<number>.typ.
int choose_exercise_file(int entry, int number);
int choose_long_paragraphs(int entry, int number);
int choose_open_typing(int entry, int);
int choose_own_text(int entry, int);
// "Type YOUR Own Text..." chosen with `name` as if typed into its editor: false, and
// nothing changed, when the name does not fit the editor's field.
bool choose_own_text_file(const std::string& name);

// A quit while the own-characters editor or the file-name editor of those two commands is
// open: after the field is restored (abandon_edited_field), the command goes on as after Esc,
// so that the saved tick and own_choice are those that Esc leaves.
void leave_open_choice_editor();
void leave_open_own_chars_editor();  // the part of it for "Choose Your Own..."

// KEYBOARD HELPERS. toggle_keyboard_option is instantiated for quiet_mode, hidden_keys,
// outline_home_keys, beep_errors, finger_lines and word_wrap.
template <int16_t settings_data::*option>
int toggle_keyboard_option(int entry, int);
int reset_keyboard_options(int beep_entry, int wrap_entry);
int change_drill_count(int, int);

// reset_selection, and then the punctuation and capitals-only switches are off when the
// reset removed their marks (the reset itself leaves them as they were).
void replace_selection(int keep_home, int keep_letters, int keep_numbers, int keep_capitals,
                       int keep_punctuation, int keep_capitals_only, int keep_kids);

// Flips a switch of the options or the settings record that holds 0 or 1 and returns its new
// value; any other value counts as on.
int16_t flip_switch(int16_t options_data::*field);
int16_t flip_switch(int16_t settings_data::*field);
// Puts the mark of `ticked` into the tick column of entry `entry` of `menu`.
void set_entry_mark(int menu, int entry, bool ticked);
bool entry_ticked(int menu, int entry);
// The entry just chosen: entry highlighted_item of shown_menu.
void set_own_mark(bool ticked);
