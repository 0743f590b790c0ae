// The drill-count editor.
#include "editors/drill_count_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editors/line_editor.h"
#include "platform/textwin.h"
#include "services/key_codes.h"
#include "services/sound_cues.h"
#include "state/run_state.h"

namespace {

constexpr int count_row = 1, count_column = 33;
constexpr int fewest = 11, most = 999;
constexpr int digits = sizeof editing.count_field - 1;

void draw_count() {
  wn_putsa(editing.editor_window, count_row, count_column, "___", label_attr);
  wn_putsa(editing.editor_window, count_row, count_column, editing.count_field, field_attr);
}

bool count_in_range() {
  int n = std::atoi(editing.count_field);
  if (n >= fewest && n <= most) return true;
  editor_message(" Sorry, number range limited to 11 -> 999");
  return false;
}

// Digits up to the field's width; a key past it beeps.
void type_digit(int key) {
  if (editing.field_pos + 1 > digits) {
    error_beep();
  } else if (key >= '0' && key <= '9') {
    wn_putca(editing.editor_window, count_row, count_column + editing.field_pos, uint8_t(key),
             field_attr);
    editing.count_field[editing.field_pos++] = char(key);
    editing.count_field[editing.field_pos] = 0;
  } else {
    editor_message(" Not a valid digit - must be 0 to 9");
  }
}

}  // namespace

int edit_drill_count() {
  open_editor();
  if (!open_editor_window(15, 25, 43, 5)) return -1;
  char current[48];
  std::snprintf(current, sizeof current, "Your Current Drill Count is %3d Characters",
                int(current_run.target_chars));
  wn_putsa(editing.editor_window, 0, 0, current, field_attr);
  wn_putsa(editing.editor_window, 1, 5, "Type in a number 11 to 999:", label_attr);
  start_field(editing.count_field, sizeof editing.count_field, count_row, count_column);
  draw_count();
  wn_putsa(editing.editor_window, 3, 1, "BKSP to Erase;  ESC to Menu;  F9 to Clear", editor_attr);
  wn_putsa(editing.editor_window, 4, 9, "<CR> to Accept and EXIT", editor_attr);
  place_field_cursor();
  return edit_field(
      {editing.count_field, sizeof editing.count_field, draw_count, count_in_range, type_digit});
}

int take_drill_count() {
  int count = std::atoi(editing.count_field);
  std::memset(editing.count_field, 0, sizeof editing.count_field);
  return count;
}
