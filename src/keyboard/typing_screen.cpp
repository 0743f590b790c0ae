// The graphics typing screen.
#include "keyboard/typing_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keyboard/key_drawing.h"
#include "keyboard/layout.h"
#include "message_offsets.h"
#include "platform/console.h"
#include "platform/hardware.h"
#include "platform/shell_messages.h"
#include "platform/video.h"
#include "services/keyboard_poll.h"
#include "services/messages.h"
#include "services/session_navigation.h"
#include "state/drill_characters.h"
#include "state/settings_record.h"

namespace {

// Paints the screen in two halves: draw_keyboard_screen switches to graphics mode and draws the
// lower one, and draw_drill_screen fills the area above, relying on that mode. Graphics go by
// viewport coordinates and text by rows and columns of the current text window, so each step
// selects its area or window before drawing. The settings record decides which helpers and lists
// appear.
constexpr int title_colour = 13, rule_colour = 6, heading_colour = 1, list_colour = 15;
constexpr int rule_rows[] = {16, 17, 19};

void out_at(int row, int col, const char* text) {
  set_text_position(row, col);
  out_text(text);
}

// A list of the settings record, which a damaged file may leave without its NUL.
template <size_t N>
void out_list_at(int row, int col, const char (&field)[N]) {
  // One byte longer than the field and zeroed, so the copy ends in a NUL even when all N bytes are
  // characters.
  char text[N + 1] = {};
  std::memcpy(text, field, strnlen(field, N));
  out_at(row, col, text);
}

}  // namespace

void use_area(const screen_area& area) {
  set_viewport(area.left, area.top, area.right, area.bottom);
}

void use_text_window(const text_window_rect& w) {
  set_text_window(w.top_row, w.left_col, w.bottom_row, w.right_col);
}

void draw_keyboard_screen(int draw) {
  if (draw) {
    const settings_data& s = settings_record;
    set_video_mode(hw::mode_vga12);
    use_area(typing_screen.keyboard_area);
    if (!remap_palette(keyboard_layout.palette)) {
      con_printf(msg(messages::no_palette), 0);
      abnormal_termination();
    }
    put_image(0, 0, keyboard_picture, put_pset);
    if (s.hidden_keys) hide_legends();
    if (key_event.caps_lock_on && !key_drawing.caps_shown) {
      if (s.capitals_only) {  // capitals are typed with Shift in these drills
        refuse_caps_lock();
      } else {
        caps_lock_indicator(1);
      }
    } else if (!key_event.caps_lock_on && key_drawing.caps_shown) {
      caps_lock_indicator(0);
    }
    // The frames go over the lines.
    if (s.finger_lines) draw_finger_lines();
    if (s.outline_home_keys) draw_home_key_boxes();
    settings_record.screen_mode = 2;
  }
  note_typing_screen(true);
}

void draw_title_line(const char* title) {
  set_text_color(title_colour);
  use_text_window(title_line_window);
  out_at(1, 2, title);
  out_at(1, 69, "Time: ");
  set_color(rule_colour);
  for (int y : rule_rows) {
    move_to(typing_screen.top_area.left, typing_screen.top_area.top + y);
    line_to(typing_screen.top_area.left + typing_screen.top_area.width - 1,
            typing_screen.top_area.top + y);
  }
}

void draw_drill_screen() {
  const settings_data& s = settings_record;
  use_area(typing_screen.top_area);
  use_text_window(title_line_window);
  clear_screen(clear_viewport);
  set_color(0);
  rectangle(rect_fill, 0, 0, typing_screen.top_area.width - 1, typing_screen.top_area.height - 1);
  draw_title_line(msg(messages::drill_title));
  char count[12];
  std::snprintf(count, sizeof count, "%3d", s.drill_count);
  out_at(1, 23, count);

  set_text_color(heading_colour);
  use_text_window(typing_window);
  out_at(1, 5, msg(messages::drill_heading));
  set_text_color(title_colour);
  const int labels[] = {messages::letters_label, messages::symbols_label, messages::numbers_label,
                        messages::capitals_label};
  for (int i = 0; i < 4; ++i) out_at(3 + i, 17, msg(labels[i]));
  set_text_color(list_colour);
  out_at(3, 27, drill_chars.drill_work_letters);
  out_list_at(4, 27, s.drill_symbols);
  out_list_at(5, 27, s.drill_numbers);
  out_list_at(6, 27, s.drill_capitals);
}
