// The typing screen's areas.
#include "keyboard/screen_areas.h"

#include "keyboard/layout.h"

void set_screen_size(int width, int height) {
  typing_screen.screen_width = int16_t(width);
  typing_screen.screen_height = int16_t(height);
}

void compute_screen_areas() {
  int w = typing_screen.screen_width, h = typing_screen.screen_height;
  int pw = keyboard_layout.picture_width, ph = keyboard_layout.picture_height;
  int left = (w - pw) / 2, top = h - ph - 1;
  typing_screen.keyboard_area = {left, top, left + pw - 1, h - 1, 0, 0};
  typing_screen.top_area = {0, 0, w - 1, top - 1, w, top + 1};
  typing_screen.full_screen = {0, 0, w - 1, h - 1, 0, 0};
}
