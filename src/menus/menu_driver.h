// The menu driver: the five cascading menus as text windows, with the description line at
// the bottom of the screen, the banner and the idle hint.
#pragma once
#include <cstdint>

#include "state/menu_state.h"

struct Window;
struct menu_record;

// Results of run_menu besides the chosen entry's index: Esc in menus 2-5 (every menu closed,
// shown_menu 1); leaving the menus (Esc in the main menu, or a window that cannot open),
// which is also the result of a command that leaves.
inline constexpr int menu_escaped = 98;
inline constexpr int leave_menus = 99;

const menu_record& active_menu();    // the menu being driven: menus_shown.active_menu
extern Window*& description_window;  // the bottom line: menu 0's window

// Shows menus from `menu` on and calls the commands of the chosen entries until one of
// them (or Esc in the main menu) leaves; then closes every window, puts the screen back and
// stores the last menu shown in current_menu.
void show_menus(int menu);
// Shows menu 1-5 at the given frame position and interior size and runs its keys: the
// chosen entry's index, menu_escaped or leave_menus.
int run_menu(int menu, int row, int column, int width, int height);
// The first entry of active_menu whose hot key is `scan`; -1 when none (and for scan 0,
// which stands for no shortcut).
int find_hot_key(uint16_t scan);
// Writes the hint that points at "Begin Typing" into hint_window.
void show_idle_hint(int menu);
void close_menu(int menu);
// Closes menus 0 (the description line) to 8, those that are open.
void close_all_menus();
