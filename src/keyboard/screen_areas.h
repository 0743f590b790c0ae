// The fixed areas of the graphics typing screen, worked out at start-up from the screen
// size and the size of the keyboard picture.
#pragma once

#include "state/typing_screen_state.h"

// Text windows of the graphics screen, rows and columns counted from 1.
struct text_window_rect {
  int top_row, left_col, bottom_row, right_col;
};
inline constexpr text_window_rect title_line_window{1, 1, 1, 80};
inline constexpr text_window_rect typing_window{3, 1, 11, 80};
inline constexpr text_window_rect message_line_window{12, 1, 12, 80};

// The pixel size of the graphics screen, as start-up measures it.
void set_screen_size(int width, int height);
// From screen_width, screen_height and the loaded layout's picture size.
void compute_screen_areas();
