// The user's choice of what to type, as the menus last left it.
#pragma once
#include <cstdint>

inline constexpr int description_text_size = 25;

struct selection_state {
  // Menu in which the last choice was made: 2 (BEGINNER DRILLS), 3 or 4; 0 right after a
  // reset.
  int16_t selection_menu = 2;
  int16_t own_text_chosen = 0;  // set while "Type YOUR Own Text..." is ticked
  // The number of the menu of the choice in its first byte, then its name.
  char selection_description[1 + description_text_size + 1] = {};
  // Compared whole by the tests of the reset.
  bool operator==(const selection_state&) const = default;
};
extern selection_state selection;  // written by src/menus alone
