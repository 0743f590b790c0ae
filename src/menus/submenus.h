// The three character-group submenus of BEGINNER DRILLS (ADD MORE LETTERS, ADD NUMBERS,
// ADD CAPITALS): the user ticks groups of keys, and leaving rebuilds one drill list from
// the ticked groups.
#pragma once
#include <cstdint>

#include "state/menu_state.h"

struct Window;

// Results of run_submenu besides 0 (left with Esc or EXIT) and 99 (no window).
inline constexpr int submenu_help = 97;
// Roles held in param1 of the submenu entries besides their groups: the NO entry, EXIT.
inline constexpr int16_t no_group_entry = 97, exit_entry = 99;

// Shows `menu` (6, 7 or 8) in a growing window and toggles its groups until the user leaves
// (0) or asks for help (97); 99 when the window cannot be opened. The window stays open.
int run_submenu(int menu, int row, int column, int width, int height);
// Enter on entry submenu_item of `menu`: flips the group, or for NO NUMBERS and NO CAPS
// unchooses every group; in menus 7 and 8 the NO entry is ticked exactly when no group is.
void toggle_submenu_item(int menu);

// A quit while a submenu is open: the submenu is left as Esc leaves it, its ticked groups
// applied, so that what is saved is what the menus show.
void leave_open_submenu();

// The commands of "Add More Letters...", "Add Numbers..." and "Add CAPITAL Letters...";
// `entry` is their own index in BEGINNER DRILLS. 0 shows BEGINNER DRILLS again, 99 leaves
// the menus (for help, with exercise_kind 9).
int add_more_letters(int entry, int);
int add_numbers(int entry, int);
int add_capitals(int entry, int);

// Ticks the first `count` groups of submenu `menu` (6, 7 or 8) and no other, as the user
// would, and applies them as leaving the submenu does; no window is drawn. The letters keep
// the home keys and the space bar.
void choose_first_groups(int menu, int count);
