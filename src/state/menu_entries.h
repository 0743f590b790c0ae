// The changing parts of the menus: each entry's label, whose first character is the tick
// column (the ticks are the program's record of what is chosen), the texts a keyboard
// layout's letter groups give to entries, and each menu's window and highlighted entry.
// The entries themselves are the constant tables of src/menus. The menus folder changes it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct Window;

inline constexpr int menu_count = 9;
inline constexpr int menu_items_size = 15;
inline constexpr int menu_label_size = 34;  // 33 characters and the end

// A menu's window while it is open, and its entries' highlight.
struct menu_window_state {
  Window* window = nullptr;
  uint8_t window_open = 0;  // 0xFF while the window exists
  int16_t current_item = 0;
  int16_t chosen_item = 0;
  bool operator==(const menu_window_state&) const = default;
};

struct menu_entries_state {
  char labels[menu_count][menu_items_size][menu_label_size] = {};
  // An entry's description as the loaded layout's letter groups make it; none: the table's.
  std::optional<std::string> layout_descriptions[menu_count][menu_items_size];
  menu_window_state windows[menu_count];
  // Compared whole by the tests of the reset.
  bool operator==(const menu_entries_state&) const = default;
};
// The labels with their start texts and ticks, no layout's descriptions, no window open.
menu_entries_state fresh_menu_entries();
extern menu_entries_state menu_entries;  // written by src/menus alone
