// The graphics typing screen's size, measured at start-up, and its fixed areas, worked out
// from it and the size of the keyboard picture.
#pragma once
#include <cstdint>

struct screen_area {
  int left = 0, top = 0, right = 0, bottom = 0;  // pixels, inclusive
  int width = 0, height = 0;                     // given for top_area only
  // Compared whole by the tests of the reset.
  bool operator==(const screen_area&) const = default;
};

struct typing_screen_state {
  int16_t screen_width = 0;  // pixel size of the graphics screen
  int16_t screen_height = 0;
  screen_area keyboard_area;  // the picture, centred at the bottom edge
  screen_area top_area;       // everything above the picture
  screen_area full_screen;
  // Compared whole by the tests of the reset.
  bool operator==(const typing_screen_state&) const = default;
};
extern typing_screen_state typing_screen;  // written by src/keyboard alone
