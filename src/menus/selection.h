// The user's choice of what to type: the check marks of the drill and exercise entries, the
// flags of the settings record that go with them, and the short text naming the choice.
#pragma once
#include <cstdint>
#include <string>

#include "state/selection_state.h"

// Menus by number, and the entries of BEGINNER DRILLS that the drill choices tick.
inline constexpr int beginner_menu = 2, intermediate_menu = 3, advanced_menu = 4,
                     keyboard_helpers_menu = 5, letters_submenu = 6, numbers_submenu = 7,
                     capitals_submenu = 8;
inline constexpr int home_keys_entry = 2, more_letters_entry = 3, numbers_entry = 4,
                     capitals_entry = 5, punctuation_entry = 6, capitals_only_entry = 7,
                     do_it_all_entry = 8, choose_own_entry = 9, kaps_for_kids_entry = 10;

// Clears the choices that a new drill or exercise choice replaces; each flag is non-zero
// when the command keeps that choice. The command then ticks its own entry itself.
void reset_selection(int keep_home, int keep_letters, int keep_numbers, int keep_capitals,
                     int keep_punctuation, int keep_capitals_only, int keep_kids);
// Removes the check mark of every entry of `menu` from entry 1 to its end marker.
void untick_menu_items(int menu);
// Empties the four drill lists of the settings record.
void clear_drill_lists();
// The first ticked entry of `menu` from entry 1 on, 0 when none is.
int find_ticked_item(int menu);

// The number of the menu of the choice in its first byte, then its name: the label of the
// ticked exercise entry (25 characters), or "Random letters" for drills.
const char* describe_selection();

// "<menu title> - <selection name>", the statistics screen's selection line.
std::string heading_of_selection();
