// The menu tables: nine menus (0 holds no entries) whose entries carry their position,
// label, shortcut, command and description. The first character of a label is the tick
// column, so the tables are the program's record of what is ticked.
#pragma once
#include <cstdint>

struct Window;

inline constexpr int menu_count = 9;
inline constexpr int menu_items_size = 15;
inline constexpr uint8_t end_marker_row = 'c';  // the row of the entry that ends a menu
inline constexpr char tick_char = char(0xFB);

struct menu_item {
  uint8_t row;  // end_marker_row ends the list
  uint8_t column;
  char* label;  // writable: its first character is the tick column
  uint16_t hot_key;
  int (*command)(int, int);
  int16_t param1;
  int16_t param2;
  int16_t param3;
  const char* description;
};

struct menu_record {
  Window* window;
  uint8_t window_open;
  int16_t current_item;
  int16_t chosen_item;
  int16_t first_item;
  int16_t last_item;
  const char* title;
  menu_item items[menu_items_size];
};

extern menu_record menu_table[menu_count];
