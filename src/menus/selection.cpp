// The selection state and its resets.
#include "menus/selection.h"

#include <cstring>

#include "menus/menu_commands.h"
#include "menus/menu_table.h"
#include "services/settings_changes.h"
#include "state/settings_record.h"
#include "stats/statistics.h"

// Resets and reads the user's choice, which is spread over the ticks in menu_table, the fields of
// settings_record and selection_menu. Ticks are cleared through entry_of, which screens out absent
// entries, so a fixed range of entries may reach past the end of a menu. In the other direction,
// describe_selection turns the ticked label into a short text, and heading_of_selection puts the
// menu title in front of it for the statistics screen.
static_assert(selection_state{}.selection_menu == beginner_menu);

namespace {

// Entry `entry` of `menu` when the menu has it and it has a label.
const menu_item* entry_of(int menu, int entry) {
  if (entry < 0 || entry >= menu_entry_count(menu)) return nullptr;
  const menu_item* item = &menu_table[menu].items[entry];
  return item->label ? item : nullptr;
}

void set_mark(int menu, int entry, bool ticked) {
  if (entry_of(menu, entry)) set_entry_mark(menu, entry, ticked);
}

void unmark(int menu, int entry) {
  set_mark(menu, entry, false);
}

void unmark_range(int menu, int first, int last) {
  for (int e = first; e <= last; ++e) unmark(menu, e);
}

// A submenu group back to "not chosen".
void unchoose_groups(int menu, int first, int last) {
  for (int e = first; e <= last; ++e)
    if (entry_of(menu, e)) set_entry_mark(menu, e, false);
}

}  // namespace

void reset_selection(int keep_home, int keep_letters, int keep_numbers, int keep_capitals,
                     int keep_punctuation, int keep_capitals_only, int keep_kids) {
  const struct {
    int keep, entry;
  } drills[] = {{keep_home, home_keys_entry},          {keep_letters, more_letters_entry},
                {keep_numbers, numbers_entry},         {keep_capitals, capitals_entry},
                {keep_punctuation, punctuation_entry}, {keep_capitals_only, capitals_only_entry},
                {keep_kids, kaps_for_kids_entry}};
  for (auto [keep, entry] : drills)
    if (!keep) unmark(beginner_menu, entry);
  if (!keep_kids) set_setting(&settings_data::caps_for_kids, 0);
  unmark(beginner_menu, do_it_all_entry);
  unmark(beginner_menu, choose_own_entry);
  set_setting(&settings_data::own_choice, 0);

  unmark_range(intermediate_menu, 2, 6);
  choose_exercise_file("");

  unmark_range(advanced_menu, 2, 7);
  selection.own_text_chosen = 0;
  set_setting(&settings_data::open_typing, 0);
  set_setting(&settings_data::timed, 0);
  set_setting(&settings_data::time_limit, -1);
  set_setting_text(&settings_data::time_limit_text, "00:00", sizeof "00:00");
  set_setting(&settings_data::long_paragraphs, 0);
  selection.selection_menu = 0;

  // A choice that replaces every drill list also puts the character groups back.
  if (!keep_letters && !keep_numbers && !keep_capitals && !keep_punctuation &&
      !keep_capitals_only) {
    unchoose_groups(letters_submenu, 4, 10);
    set_mark(numbers_submenu, 1, true);
    unchoose_groups(numbers_submenu, 2, 5);
    set_mark(capitals_submenu, 1, true);
    unchoose_groups(capitals_submenu, 2, 9);
    set_setting_text(&settings_data::drill_capitals, "", 0);
  }
}

void untick_menu_items(int menu) {
  unmark_range(menu, 1, menu_entry_count(menu) - 1);
}

void clear_drill_lists() {
  set_setting_text(&settings_data::drill_letters, "", 0);
  set_setting_text(&settings_data::drill_numbers, "", 0);
  set_setting_text(&settings_data::drill_symbols, "", 0);
  set_setting_text(&settings_data::drill_capitals, "", 0);
}

int find_ticked_item(int menu) {
  for (int e = 1; e < menu_entry_count(menu); ++e)
    if (const menu_item* item = entry_of(menu, e); item && item->label[0] == tick_char) return e;
  return 0;
}

const char* describe_selection() {
  selection.selection_description[0] = char(selection.selection_menu & 0xFF);
  char* text = selection.selection_description + 1;
  int ticked =
      (selection.selection_menu == intermediate_menu || selection.selection_menu == advanced_menu)
          ? find_ticked_item(selection.selection_menu)
          : 0;
  if (ticked) {
    // The label after its check-mark column and the space that follows it.
    const char* label = menu_table[selection.selection_menu].items[ticked].label;
    size_t n = strnlen(label, 2 + description_text_size);
    std::memset(text, 0, description_text_size + 1);
    if (n > 2) std::memcpy(text, label + 2, n - 2);
  } else {
    std::strcpy(text, "Random letters");
  }
  return selection.selection_description;
}

std::string heading_of_selection() {
  const char* description = describe_selection();
  // The cast keeps a byte above 127 from turning negative and passing the range test. A number
  // outside the table or a null title leaves the part before the dash empty.
  int menu = uint8_t(description[0]);
  const char* title = menu < menu_count && menu_table[menu].title ? menu_table[menu].title : "";
  return std::string(title) + " - " + (description + 1);
}
