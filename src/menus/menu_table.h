// The menu tables: nine menus (0 holds no entries) whose entries carry their position,
// label, shortcut, command and description. The labels are those of menu_entries, whose
// first character is the tick column, so the labels are the program's record of what is
// ticked.
#pragma once
#include <cstdint>

#include "state/menu_entries.h"

inline constexpr uint8_t end_marker_row = 'c';  // the row of the entry that ends a menu
inline constexpr char tick_char = char(0xFB);

// Menu 0 has no entries: its window fields hold the description line. Menu 1 is the main
// menu; the others are named in menus/selection.h.
inline constexpr int description_menu = 0, main_menu = 1;

// A flag of 0 or 1 indexes this to give the tick column's character.
inline constexpr char tick_chars[3] = " \xFB";

struct menu_item {
  uint8_t row;  // end_marker_row ends the list
  uint8_t column;
  const char* label;  // in menu_entries.labels: its first character is the tick column
  uint16_t hot_key;
  int (*command)(int, int);
  int16_t param1;
  int16_t param2;
  int16_t param3;
  const char* description;  // menus 1-5: the description line; submenus: the characters added
};

// The menu's window and highlight are in menu_entries.windows.

struct menu_record {
  int16_t first_item;
  int16_t last_item;
  const char* title;
  menu_item items[menu_items_size];
};

extern const menu_record menu_table[menu_count];

// Frame position, interior size and colours of each menu's window. Attributes are a
// background (already times 16) OR-ed with one of the foregrounds.
struct menu_window_geometry {
  int row, column, width, height;
  uint8_t background, border_fg, title_fg, entry_fg, key_help_fg;
};
extern const menu_window_geometry menu_geometry[menu_count];

// The entries of a menu before its end marker.
int menu_entry_count(int menu);
// The description of entry `entry` of `menu`: the loaded layout's, else the table's (null
// for an entry without one).
const char* entry_description(int menu, int entry);
