// The menus' letter groups made to follow the loaded keyboard layout.
#pragma once
#include <string>

#include "keyboard/letter_groups.h"

// When the layout carries letter groups of its own, the ADD MORE LETTERS and ADD CAPITALS
// entries and their labels take them, and the menu and message texts that name the home
// keys name the layout's. Called once
// the layout is loaded and before any mark is put into a label; a layout without groups
// leaves the tables as they are.
void follow_layout_letter_groups();

// The label texts of the groups (without their padding to the label's width).
std::string home_letters_label(const std::string& home);
std::string home_capitals_label(const std::string& home);
