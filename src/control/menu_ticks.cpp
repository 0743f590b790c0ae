// Ticks between the menu tables and checked_items.
#include "control/menu_ticks.h"

#include <utility>

#include "menus/menu_commands.h"
#include "menus/menu_table.h"
#include "services/error_box.h"
#include "state/settings_record.h"

namespace {

// The main-menu entries of the two switches of the options record.
constexpr int save_settings_entry = 9, save_statistics_entry = 10;

// Entries of a menu up to its end marker.
int entry_count(const menu_record& m) {
  int n = 0;
  while (n < menu_items_size && m.items[n].row != end_marker_row) ++n;
  return n;
}

}  // namespace

void collect_ticks() {
  uint16_t* items = settings_record.checked_items;
  int stored = 0;
  bool too_many = false;
  for (int menu = 0; menu < menu_count; ++menu) {
    const menu_record& m = menu_table[menu];
    for (int entry = 0; entry < entry_count(m); ++entry) {
      const char* label = m.items[entry].label;
      if (!label || label[0] != tick_char) continue;
      if (stored == checked_items_count)
        too_many = true;
      else
        items[stored++] = uint16_t(menu << 8 | entry);
    }
  }
  for (int i = stored; i < checked_items_count; ++i) items[i] = 0;
  if (too_many)
    error_box("More than %d menu entries are\nticked; the first %d are saved.", checked_items_count,
              checked_items_count);
}

// A settings file names the entries: one that no menu has is passed over.
void apply_ticks() {
  clear_ticks();
  for (uint16_t item : settings_record.checked_items) {
    int menu = item >> 8, entry = item & 0xFF;
    if (menu == 0) break;
    if (menu >= menu_count || entry >= entry_count(menu_table[menu])) continue;
    const char* label = menu_table[menu].items[entry].label;
    if (label && label[0]) set_entry_mark(menu, entry, true);
  }
}

void clear_ticks() {
  for (int menu = 0; menu < menu_count; ++menu)
    for (int entry = 0; entry < entry_count(menu_table[menu]); ++entry)
      if (const char* label = menu_table[menu].items[entry].label; label && label[0])
        set_entry_mark(menu, entry, false);
}

void show_switch_ticks() {
  const menu_record& m = menu_table[main_menu];
  const options_data& o = options_record;
  for (auto [entry, on] : {std::pair{save_settings_entry, o.save_settings_flag != 0},
                           std::pair{save_statistics_entry, o.save_statistics_flag != 0}})
    if (entry < entry_count(m))
      if (const char* label = m.items[entry].label; label && label[0])
        set_entry_mark(main_menu, entry, on);
}
