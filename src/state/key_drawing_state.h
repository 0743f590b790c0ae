// What the keyboard drawing has put on the picture, and the buffers it saves keys in.
#pragma once
#include <cstdint>

struct key_drawing_state {
  // Key-image buffers, key_image_size bytes each; start-up obtains them and keeps them
  // until the program ends.
  uint8_t* prompt_key_image = nullptr;
  uint8_t* wrong_key_image = nullptr;
  uint8_t* shift_key_image = nullptr;
  uint8_t* caps_lock_key_image = nullptr;
  // 1 while the prompted key may be shown pressed and must be put back from prompt_key_image before
  // anything else is drawn on it.
  int16_t prompt_phase = 0;
  int16_t shift_shown = 0;  // the prompted character's shift key is drawn pressed
  int16_t caps_shown = 0;   // the Caps Lock key is drawn pressed
  // Compared whole by the tests of the reset.
  bool operator==(const key_drawing_state&) const = default;
};
extern key_drawing_state key_drawing;  // written by src/keyboard alone
