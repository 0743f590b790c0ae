// The menus on the screen: which menu shows next, the highlighted entry, the windows the
// menus have open, and the entry whose submenu or editor is open. The menus folder changes
// it.
#pragma once
#include <cstdint>

struct Window;

struct menu_state {
  int16_t shown_menu = 1;           // the menu show_menus shows next: at first the main menu
  int16_t highlighted_item = 0;     // the highlighted entry; after a choice, the chosen one
  int16_t active_menu = 0;          // the menu being driven
  Window* active_window = nullptr;  // the window of the menu being driven
  Window* banner_window = nullptr;
  Window* hint_window = nullptr;
  int16_t submenu_item = 0;           // the submenu's highlighted entry
  Window* submenu_window = nullptr;   // the submenu's window while it is open
  int open_entry = 0;                 // the entry whose submenu is open
  int open_submenu = 0;               // that submenu (6, 7 or 8) while it is open, else 0
  int own_chars_entry_open = -1;      // the entry of "Choose Your Own..." while its editor is open
  bool own_text_editor_open = false;  // the own text's file name editor is open
  // Compared whole by the tests of the reset.
  bool operator==(const menu_state&) const = default;
};
extern menu_state menus_shown;  // written by src/menus alone
