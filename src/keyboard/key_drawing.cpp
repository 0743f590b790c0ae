// Drawing on the keyboard picture.
#include "keyboard/key_drawing.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "keyboard/screen_areas.h"
#include "keyboard/typing_screen.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "services/clocks.h"
#include "services/key_codes.h"
#include "services/keyboard_poll.h"
#include "services/sound_cues.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

constexpr int helper_colour = 5;  // the home-key frames and the finger lines
constexpr int shift_mark_dx = 55, shift_mark_dy = 15;
constexpr int elapsed_row = 1, elapsed_col = 75;
constexpr int remaining_row = 1, remaining_col = 23;

const key_shape& shape(int code) {
  return layout_key(uint8_t(code));
}
const uint8_t* cap(int cap_class, int column) {
  return layout_image(keyboard_layout.cap_images[cap_class][column]);
}

// Draws a key cap with its legend over it: the two images of one state of a key.
void draw_cap(int x, int y, int cap_class, int column, image_ref legend, offset_pair legend_at) {
  put_image(x, y, cap(cap_class, column), put_pset);
  put_image(x + legend_at.dx, y + legend_at.dy, layout_image(legend), put_and);
}

void press_shift_key() {
  const prompt_key_record& k = prompt_key;
  int p = pace();
  image_ref shift_legend = shape(k.shift_code).legend;
  draw_cap(k.shift_x1, k.shift_y1, k.shift_cap_class, cap_half, shift_legend, k.shift_half_offset);
  wait_hundredths(3 / p);
  draw_cap(k.shift_x1, k.shift_y1, k.shift_cap_class, cap_down, shift_legend, k.shift_down_offset);
  put_image(k.shift_x1 + shift_mark_dx, k.shift_y1 + shift_mark_dy,
            layout_image(keyboard_layout.shift_mark), put_pset);
  key_drawing.shift_shown = 1;
}

// Copies the key `k` of `character` (the character's own, or its dead key's) and its shift key.
void fill_stroke(prompt_key_record& record, uint8_t character, const key_shape& k) {
  record.character = character;
  record.legend = k.legend;
  record.cap_class = k.cap_class;
  record.x1 = k.x1, record.y1 = k.y1, record.x2 = k.x2, record.y2 = k.y2;
  record.rest_offset = k.rest_offset;
  record.half_offset = k.half_offset;
  record.down_offset = k.down_offset;
  record.shift_code = k.shift_code;
  if (k.shift_code != 0) {
    const key_shape& s = shape(k.shift_code);
    record.shift_cap_class = s.cap_class;
    record.shift_x1 = s.x1, record.shift_y1 = s.y1, record.shift_x2 = s.x2, record.shift_y2 = s.y2;
    record.shift_rest_offset = s.rest_offset;
    record.shift_half_offset = s.half_offset;
    record.shift_down_offset = s.down_offset;
  } else {
    // The shift cap class and offsets keep what the previous key left in them.
    record.shift_x1 = record.shift_y1 = record.shift_x2 = record.shift_y2 = -1;
  }
}

// The next stroke of a dead-key character, after the key was released and put back: the
// shift key of the stroke before is put back too, and the new key and shift key are saved.
void next_stroke() {
  prompt_key_record& k = prompt_key;
  if (k.shift_code != 0 && key_drawing.shift_shown)
    put_image(k.shift_x1, k.shift_y1, key_drawing.shift_key_image, put_pset);
  key_drawing.shift_shown = 0;
  k.stroke ^= 1;
  const key_shape* dead = layout_dead_stroke(k.character);
  fill_stroke(k, k.character, k.stroke == 0 && dead ? *dead : shape(k.character));
  get_image(k.x1, k.y1, k.x2, k.y2, key_drawing.prompt_key_image);
  if (k.shift_code != 0)
    get_image(k.shift_x1, k.shift_y1, k.shift_x2, k.shift_y2, key_drawing.shift_key_image);
}

}  // namespace

void fill_prompt_key(prompt_key_record& record, uint8_t character) {
  if (character == key_char::esc) return;
  const key_shape* dead = layout_dead_stroke(character);
  fill_stroke(record, character, dead ? *dead : shape(character));
  record.strokes = dead ? 2 : 0;
  record.stroke = 0;
  key_drawing.prompt_phase = 1;
}

void save_prompted_key(uint8_t character) {
  fill_prompt_key(prompt_key, character);
  use_area(typing_screen.keyboard_area);
  get_image(prompt_key.x1, prompt_key.y1, prompt_key.x2, prompt_key.y2,
            key_drawing.prompt_key_image);
  if (prompt_key.shift_code != 0) {
    const key_shape& s = layout_key(uint8_t(prompt_key.shift_code));
    get_image(s.x1, s.y1, s.x2, s.y2, key_drawing.shift_key_image);
  }
}

void use_key_images(uint8_t* prompt, uint8_t* wrong, uint8_t* shift, uint8_t* caps_lock) {
  key_drawing.prompt_key_image = prompt;
  key_drawing.wrong_key_image = wrong;
  key_drawing.shift_key_image = shift;
  key_drawing.caps_lock_key_image = caps_lock;
}

void forget_prompted_key() {
  prompt_key = prompt_key_record{};
  key_drawing.prompt_phase = 0;
}

void blink_from_released() {
  key_drawing.shift_shown = 0;
  key_drawing.prompt_phase = 0;
}

void restore_prompt(int with_shift) {
  use_area(typing_screen.keyboard_area);
  if (key_drawing.prompt_phase == 1)
    put_image(prompt_key.x1, prompt_key.y1, key_drawing.prompt_key_image, put_pset);
  if (prompt_key.shift_code != 0 && with_shift)
    put_image(prompt_key.shift_x1, prompt_key.shift_y1, key_drawing.shift_key_image, put_pset);
  key_drawing.prompt_phase = 1;
}

void prompt_step() {
  const prompt_key_record& k = prompt_key;
  int p = pace();
  key_drawing.prompt_phase ^= 1;
  use_area(typing_screen.keyboard_area);
  if (key_drawing.prompt_phase == 1) {  // press
    if (k.shift_code != 0 && !key_drawing.shift_shown && !settings_record.caps_for_kids)
      press_shift_key();
    draw_cap(k.x1, k.y1, k.cap_class, cap_half, k.legend, k.half_offset);
    wait_hundredths(3 / p);
    draw_cap(k.x1, k.y1, k.cap_class, cap_down, k.legend, k.down_offset);
  } else {  // release, with a click
    draw_cap(k.x1, k.y1, k.cap_class, cap_half, k.legend, k.half_offset);
    if (!settings_record.quiet_mode)
      tone(25, 1);
    else
      wait_hundredths(4 / p);
    put_image(k.x1, k.y1, key_drawing.prompt_key_image, put_pset);
    // A prompted key shows its letter even while the legends are hidden.
    if (settings_record.hidden_keys)
      put_image(k.x1 + k.rest_offset.dx, k.y1 + k.rest_offset.dy, layout_image(k.legend), put_and);
    if (k.strokes) next_stroke();
  }
  wait_hundredths(3 / p);
  if (key_drawing.prompt_phase == 0) wait_hundredths(12 / p);
  show_elapsed_time();
}

void flash_wrong_key(uint8_t character) {
  const key_shape& k = shape(character);
  use_area(typing_screen.keyboard_area);
  get_image(k.x1, k.y1, k.x2, k.y2, key_drawing.wrong_key_image);
  int dx = (k.x2 - k.x1 - keyboard_layout.wrong_mark_width) / 2;
  put_image(k.x1 + dx, k.y1 + 1, layout_image(keyboard_layout.wrong_mark_1), put_or);
  put_image(k.x1 + dx, k.y1 + 1, layout_image(keyboard_layout.wrong_mark_2), put_and);
  if (settings_record.beep_errors && !settings_record.quiet_mode)
    play_cue(cue_wrong_key);
  else
    wait_hundredths(36 / pace());
  put_image(k.x1, k.y1, key_drawing.wrong_key_image, put_pset);
}

void caps_lock_indicator(int action) {
  const prompt_key_record& c = caps_lock_key;
  use_area(typing_screen.keyboard_area);
  switch (action) {
    case 0:
      put_image(c.x1, c.y1, key_drawing.caps_lock_key_image, put_pset);
      key_drawing.caps_shown = 0;
      break;
    case 1:
      get_image(c.x1, c.y1, c.x2, c.y2, key_drawing.caps_lock_key_image);
      draw_cap(c.x1, c.y1, c.cap_class, cap_down, c.legend, c.down_offset);
      key_drawing.caps_shown = 1;
      forget_caps_lock_reading();
      break;
    case 2:
      fill_prompt_key(caps_lock_key, caps_lock_code);
      break;
    default:
      break;
  }
}

void refuse_caps_lock() {
  flash_wrong_key(caps_lock_code);
  set_caps_lock(0);
  key_drawing.caps_shown = 0;
  forget_caps_lock_reading();
}

void hide_legends() {
  const key_shape& blank = shape(blank_patch_code);
  for (int code = 0; code < layout_chars + high_chars; ++code) {
    const key_shape& k = shape(code);
    // A shifted character's legend is covered through its unshifted record.
    if (code == blank_patch_code || code == enter_code || code == 27 || code == 28 ||
        k.character == 0 || k.shift_code > 0)
      continue;
    get_image(blank.x1, blank.y1, blank.x1 + k.legend_width - 1, blank.y1 + k.legend_height - 1,
              key_drawing.prompt_key_image);
    put_image(k.x1 + k.rest_offset.dx, k.y1 + k.rest_offset.dy, key_drawing.prompt_key_image,
              put_pset);
  }
  // A key whose unshifted character is a dead key has no record of its own to cover it.
  for (const key_shape& k : keyboard_high_keys.dead_strokes) {
    if (k.legend_width < 1 || k.shift_code > 0) continue;
    get_image(blank.x1, blank.y1, blank.x1 + k.legend_width - 1, blank.y1 + k.legend_height - 1,
              key_drawing.prompt_key_image);
    put_image(k.x1 + k.rest_offset.dx, k.y1 + k.rest_offset.dy, key_drawing.prompt_key_image,
              put_pset);
  }
}

// Four nested one-pixel frames make a border four pixels thick, growing inwards.
void draw_home_key_boxes() {
  for (const pixel_box& b : keyboard_layout.home_key_boxes)
    for (int i = 0; i < 4; ++i)
      draw_figure(b.x1 + i, b.y1 + i, b.x2 - i, b.y2 - i, helper_colour, "B");
}

// Repeats one set of segments seven times. With a pitch of 10 the offsets are 10, 20, 30, 50, 70,
// 80 and 90.
void draw_finger_lines() {
  int pitch = keyboard_layout.finger_pitch, offset = 0;
  for (int i = 1; i <= 7; ++i) {
    offset += pitch;
    if (i == 4 || i == 5) offset += pitch;  // the index fingers reach over two columns
    for (const pixel_box& s : keyboard_layout.finger_segments)
      draw_figure(s.x1 + offset, s.y1, s.x2 + offset, s.y2, helper_colour, "BF");
  }
}

// An empty style draws a line, "B" a frame and anything starting with "BF" a filled box, in either
// case; other styles only set the colour.
void draw_figure(int x1, int y1, int x2, int y2, int colour, const char* style) {
  set_color(colour);
  if (style[0] == 0) {
    move_to(x1, y1);
    line_to(x2, y2);
  } else if (strncasecmp(style, "BF", 2) == 0) {
    rectangle(rect_fill, x1, y1, x2, y2);
  } else if ((style[0] == 'B' || style[0] == 'b') && style[1] == 0) {
    rectangle(rect_border, x1, y1, x2, y2);
  }
}

void show_remaining(int count) {
  use_area(typing_screen.top_area);
  set_text_color(13);
  use_text_window(title_line_window);
  set_text_position(remaining_row, remaining_col);
  char text[12];
  std::snprintf(text, sizeof text, "%3d", count);
  out_text(text);
}

void show_elapsed_time() {
  const char* text = elapsed_clock(current_run.first_key_pending);
  use_text_window(title_line_window);
  if (std::strcmp(text, shown_elapsed) == 0) return;
  std::strcpy(shown_elapsed, text);
  set_text_position(elapsed_row, elapsed_col);
  out_text(text);
}

// get_ready writes the starting time itself, so the remembered text must be dropped or a matching
// time from the previous run could suppress a redraw.
void forget_elapsed_time() {
  shown_elapsed[0] = 0;
}
