// The menu tables. Every menu is empty until its entries are entered here.
#include "menus/menu_table.h"

namespace {
menu_record empty_menu() {
  menu_record m{};
  m.items[0].row = end_marker_row;
  return m;
}
}  // namespace

menu_record menu_table[menu_count] = {empty_menu(), empty_menu(), empty_menu(),
                                      empty_menu(), empty_menu(), empty_menu(),
                                      empty_menu(), empty_menu(), empty_menu()};
