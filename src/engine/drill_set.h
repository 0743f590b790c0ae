// The drill's characters: the list of every character that has a key, the set a drill picks
// from, and copying the layout's master lists into the drill lists.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "services/settings_changes.h"
#include "state/drill_characters.h"
#include "state/layout_record.h"

// Joins the layout's letters (Enter as a line feed), numbers, symbols and capitals into
// typable_chars, and turns the first "~" of the master symbols into "." for good. 0.
int build_typable_chars();

// Builds drill_set from the settings record and sets the run's target count to drill_count.
// 0.
int compose_drill_set();
// The run's target count: drill_count.
void set_drill_target();

// True when at least one character of drill_set has a key on the picture: a drill with
// nothing to prompt cannot start.
bool drill_set_can_start();

// Copies a master list of the layout into a drill list of the settings, NUL-filled; a master
// list longer than the field holds is cut to fit.
template <size_t N>
void copy_master_list(char (settings_data::*field)[N], const char* master) {
  set_setting_text(field, master, strnlen(master, std::min(N - 1, size_t(master_list_size))));
}
