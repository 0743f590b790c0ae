// The keys the keyboard drawing prompts, and the run time it shows on the title line.
#pragma once
#include <cstdint>

#include "state/layout_record.h"
#include "state/run_state.h"

// The layout data of the prompted key and of its shift key, copied so that a blink needs no
// further lookups.
struct prompt_key_record {
  uint8_t character;
  int16_t cap_class;
  int16_t x1, y1, x2, y2;
  int16_t shift_cap_class;
  offset_pair rest_offset, half_offset, down_offset;
  int16_t shift_code;                              // 0 when no shift key is needed
  int16_t shift_x1, shift_y1, shift_x2, shift_y2;  // all -1 when there is none
  offset_pair shift_rest_offset, shift_half_offset, shift_down_offset;
  image_ref legend;  // the legend of the key drawn: the dead key's while its stroke is prompted
  // A character made with a dead key is prompted as two strokes, the dead key first: the
  // stroke shown (0 the dead key, 1 the base key), and 0 for a character of one stroke.
  uint8_t strokes;
  uint8_t stroke;
  // Compared whole by the tests of the reset.
  bool operator==(const prompt_key_record&) const = default;
};
// The key the typing runs prompt.
extern prompt_key_record prompt_key;  // written by src/keyboard alone
// Filled once at start-up for code 5.
extern prompt_key_record caps_lock_key;  // written by src/keyboard alone

// The run time the title line shows ("MM:SS"), empty when something else took its place.
extern char shown_elapsed[clock_text_size];  // written by src/keyboard alone
