// The ticked menu entries carried across runs in the settings record's checked_items.
#pragma once

// Stores menu * 256 + entry of every ticked entry of menus 0 to 8 in checked_items, the rest
// 0. More than checked_items_count ticks: the first ones are kept and the user is told.
void collect_ticks();
// Clears every tick, then ticks the entries that checked_items names.
void apply_ticks();
// Puts a space in the tick column of every entry of menus 0 to 8.
void clear_ticks();
// Ticks "Save Program Settings" and "Save Typing Statistics" as their switches in
// options_record are, whatever the settings file held for them.
void show_switch_ticks();
