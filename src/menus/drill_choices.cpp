// The drill choices of BEGINNER DRILLS (the three submenu commands live with the submenus).
#include <algorithm>
#include <cstring>

#include "editors/own_chars_editor.h"
#include "engine/drill_set.h"
#include "keyboard/layout.h"
#include "menus/menu_commands.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "services/settings_changes.h"
#include "state/settings_record.h"

namespace {

// Each command rewrites the drill choice in the settings record and keeps the marks of
// beginner_menu in step with it. The usual path is replace_selection to drop the earlier choice,
// then filling the drill lists, then drill_chosen to record the kind, the selection code and the
// menu. Order matters around the reset, because the switches are judged by their marks and the
// reset can remove those. Kaps for Kids stands apart: it changes no list and no selection code.
constexpr int kind_drill = 0;

// "Choose Your Own..." copies each group list into the drill list of the same size.
static_assert(sizeof(settings_data::own_letters) == sizeof(settings_data::drill_letters));
static_assert(sizeof(settings_data::own_numbers) == sizeof(settings_data::drill_numbers));
static_assert(sizeof(settings_data::own_symbols) == sizeof(settings_data::drill_symbols));
static_assert(sizeof(settings_data::own_capitals) == sizeof(settings_data::drill_capitals));
constexpr size_t home_keys_length = 9;  // asdfjkl; and the space bar

void drill_chosen(int code) {
  choose_selection(kind_drill, uint8_t(code));
  selection.selection_menu = beginner_menu;
}

void select_home_keys() {
  set_entry_mark(beginner_menu, home_keys_entry, true);
  clear_drill_lists();
  const char* master = keyboard_layout.master_letters;
  set_setting_text(&settings_data::drill_letters, master,
                   strnlen(master, std::min(home_keys_length, size_t(master_list_size))));
  drill_chosen(1);
}

// A switch is on only while its entry shows the mark: a reset removes the mark and leaves
// the switch, and choosing the entry then must switch it on.
bool switch_shown_on(int16_t value, int entry) {
  return value && entry_ticked(beginner_menu, entry);
}

}  // namespace

void replace_selection(int keep_home, int keep_letters, int keep_numbers, int keep_capitals,
                       int keep_punctuation, int keep_capitals_only, int keep_kids) {
  reset_selection(keep_home, keep_letters, keep_numbers, keep_capitals, keep_punctuation,
                  keep_capitals_only, keep_kids);
  if (!entry_ticked(beginner_menu, punctuation_entry)) set_setting(&settings_data::punctuation, 0);
  if (!entry_ticked(beginner_menu, capitals_only_entry))
    set_setting(&settings_data::capitals_only, 0);
}

int choose_home_keys(int, int) {
  replace_selection(0, 0, 0, 0, 0, 0, 1);
  set_setting(&settings_data::capitals_only, 0);
  select_home_keys();
  return 0;
}

int toggle_punctuation(int entry, int) {
  const settings_data& s = settings_record;
  set_setting(&settings_data::punctuation, switch_shown_on(s.punctuation, entry) ? 0 : 1);
  set_entry_mark(beginner_menu, entry, s.punctuation);
  if (s.punctuation) {
    replace_selection(1, 1, 1, 1, 1, 1, 0);
    copy_master_list(&settings_data::drill_symbols, keyboard_layout.master_symbols);
    drill_chosen(1);
  } else {
    set_setting_text(&settings_data::drill_symbols, "", 0);
  }
  return 0;
}

int toggle_capitals_only(int entry, int) {
  int16_t on = switch_shown_on(settings_record.capitals_only, entry) ? 0 : 1;
  replace_selection(0, 0, 0, 0, 0, 0, 0);
  set_setting(&settings_data::capitals_only, on);
  set_entry_mark(beginner_menu, entry, on);
  if (on) {
    clear_drill_lists();
    copy_master_list(&settings_data::drill_capitals, keyboard_layout.master_capitals);
    drill_chosen(2);
  } else {
    select_home_keys();
  }
  return 0;
}

int choose_all_characters(int entry, int) {
  const layout_header& k = keyboard_layout;
  replace_selection(0, 0, 0, 0, 0, 0, 0);
  set_entry_mark(beginner_menu, entry, true);
  copy_master_list(&settings_data::drill_letters, k.master_letters);
  copy_master_list(&settings_data::drill_numbers, k.master_numbers);
  copy_master_list(&settings_data::drill_symbols, k.master_symbols);
  copy_master_list(&settings_data::drill_capitals, k.master_capitals);
  set_setting(&settings_data::capitals_only, 0);
  drill_chosen(3);
  return 0;
}

namespace {

void finish_own_chars(int entry, int result) {
  const settings_data& s = settings_record;
  bool mark = false;
  switch (result) {
    case own_chars_accepted:
      replace_selection(0, 0, 0, 0, 0, 0, 1);
      set_setting_text(&settings_data::drill_letters, s.own_letters, sizeof s.own_letters);
      set_setting_text(&settings_data::drill_numbers, s.own_numbers, sizeof s.own_numbers);
      set_setting_text(&settings_data::drill_symbols, s.own_symbols, sizeof s.own_symbols);
      set_setting_text(&settings_data::drill_capitals, s.own_capitals, sizeof s.own_capitals);
      set_setting(&settings_data::capitals_only, 0);
      drill_chosen(4);
      set_setting(&settings_data::own_choice, -1);
      mark = true;
      break;
    case own_chars_kept:  // the earlier choice stands, if there was one
      mark = entry_ticked(beginner_menu, entry);
      if (!mark) set_setting(&settings_data::own_choice, 0);
      break;
    default:
      set_setting(&settings_data::own_choice, 0);
      break;
  }
  set_entry_mark(beginner_menu, entry, mark);
}

}  // namespace

int choose_your_own(int entry, int) {
  menus_shown.own_chars_entry_open = entry;
  int result = edit_own_chars();
  menus_shown.own_chars_entry_open = -1;
  finish_own_chars(entry, result);
  return 0;
}

void leave_open_own_chars_editor() {
  if (menus_shown.own_chars_entry_open < 0) return;
  int entry = menus_shown.own_chars_entry_open;
  menus_shown.own_chars_entry_open = -1;
  // As the editor's Esc: the field is back as it was, and decides.
  finish_own_chars(entry, settings_record.own_chars[0] ? own_chars_kept : own_chars_empty);
}

int toggle_kaps_for_kids(int, int) {
  set_own_mark(flip_switch(&settings_data::caps_for_kids));
  selection.selection_menu = beginner_menu;
  if (settings_record.caps_for_kids) choose_exercise_kind(kind_drill);
  return 0;
}
