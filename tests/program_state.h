// Every fixture starts its test from the program's state as the program starts, so that no
// test sees what an earlier one left: the state records through the program's own reset,
// and the tables that tests change and the program itself never puts back, the menu
// tables (whose ticks live in the label texts).
#pragma once
#include <array>
#include <cstring>
#include <string>

#include "menus/menu_table.h"
#include "state/reset.h"

namespace program_state {

struct Menus {
  std::array<menu_record, menu_count> records;
  std::array<std::array<std::string, menu_items_size>, menu_count> labels;
  Menus() {
    for (int m = 0; m < menu_count; ++m) {
      records[size_t(m)] = menu_table[m];
      for (int e = 0; e < menu_entry_count(m); ++e)
        labels[size_t(m)][size_t(e)] = menu_table[m].items[e].label;
    }
  }
};
// Taken while the test program starts, before any test runs: the tables are constant
// data until then.
inline const Menus start_menus;

}  // namespace program_state

inline void reset_program_state() {
  reset_state();
  using program_state::start_menus;
  for (int m = 0; m < menu_count; ++m) {
    menu_table[m] = start_menus.records[size_t(m)];
    for (int e = 0; e < menu_entry_count(m); ++e)
      std::strcpy(menu_table[m].items[e].label, start_menus.labels[size_t(m)][size_t(e)].c_str());
  }
}
