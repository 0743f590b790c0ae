// Drawing on the keyboard picture: the prompted key blinking (half pressed, pressed,
// released with a click) with its shift key held, a wrong key marked for a moment, the Caps
// Lock key shown pressed, and the three keyboard helpers (hidden legends, frames around the
// home keys, lines between the finger columns). Key coordinates are those of the layout:
// every operation that draws keys first sets the viewport to the keyboard area.
#pragma once
#include <cstdint>

#include "keyboard/layout.h"
#include "state/key_drawing_state.h"
#include "state/prompt_keys.h"

// True when the keyboard picture has a key for character code `c`.
inline bool has_key(uint8_t c) {
  return layout_key(c).character != 0;
}

// Copies the layout data of the key of `character` and of its shift key (for a character
// made with a dead key, of the dead key first); prompt_phase becomes 1. Character 27
// changes nothing.
void fill_prompt_key(prompt_key_record& record, uint8_t character);
// fill_prompt_key of prompt_key, then the key of `character`, and its shift key, saved as
// they are before prompting.
void save_prompted_key(uint8_t character);
// The four key-image buffers, key_image_size bytes each, that start-up obtains.
void use_key_images(uint8_t* prompt, uint8_t* wrong, uint8_t* shift, uint8_t* caps_lock);
// Nothing is prompted yet: the key of the previous run, and its shift key, are not put
// back from their saved images, which belong to the screen of that run.
void forget_prompted_key();
// The prompted key and its shift key count as released, so that the first blink presses them.
void blink_from_released();
// Puts the prompted key back from prompt_key_image (when prompt_phase is 1) and, with `with_shift`,
// its shift key from shift_key_image; prompt_phase becomes 1.
void restore_prompt(int with_shift);
// One half of a blink: the key pressed or released, then the pauses, then the run's clock.
// After a release of one stroke of a dead-key character the other stroke is prompted next.
void prompt_step();
// Marks the key of `character` as wrong, sounds the error cue or pauses, and restores it.
void flash_wrong_key(uint8_t character);
// 0 restores the Caps Lock key, 1 draws it pressed, 2 fills caps_lock_key.
void caps_lock_indicator(int action);
// Where capitals are typed with Shift: the Caps Lock key is shown wrong and switched off.
void refuse_caps_lock();
// Hidden Keys: covers the legends of the unshifted keys with blank patches.
void hide_legends();
// Outline HOME Keys: a frame four pixels thick inside each of the two home-key boxes.
void draw_home_key_boxes();
// Align Finger Positions: the seven lines between the finger columns.
void draw_finger_lines();
// A line (style ""), a border ("B") or a filled box ("BF", in either case) in `colour`.
void draw_figure(int x1, int y1, int x2, int y2, int colour, const char* style);
// The count of characters still to type, on the title line.
void show_remaining(int count);
// The run's elapsed time at the end of the title line; written only when it has changed,
// so that a key loop that shows it on every pass leaves the screen alone between seconds.
void show_elapsed_time();
// Forgets the time shown, after something else was written in its place.
void forget_elapsed_time();
