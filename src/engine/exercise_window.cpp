// The exercise window and its cursor.
#include "engine/exercise_window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "datafiles/exercise_texts.h"
#include "datafiles/text_file.h"
#include "engine/line_builder.h"
#include "engine/text_picking.h"
#include "engine/typing_run.h"
#include "keyboard/screen_areas.h"
#include "keyboard/typing_screen.h"
#include "message_offsets.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "services/clocks.h"
#include "services/error_box.h"
#include "services/messages.h"
#include "services/sound_cues.h"
#include "state/exercise_window_state.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

constexpr int text_colour = 15;
constexpr uint8_t cursor_marker = 0x7F, error_mark = '*';
constexpr int mode_new_text = 7;

// The colours of the window exercises, and of Long Paragraphs on the text screen.
int error_colour() {
  return settings_record.long_paragraphs ? 12 : 9;
}
int taken_back_colour() {
  return settings_record.long_paragraphs ? 7 : 1;
}
int cursor_colour() {
  return settings_record.long_paragraphs ? 14 : 13;
}

size_t line_stride() {
  return size_t(exercise_window.window_cols) + 4;
}

void put_char_at(int row, int col, uint8_t ch) {
  char text[2] = {char(ch), 0};
  set_text_position(row, col);
  out_text(text);
}

// A line as it is shown: without the end mark of a text's last line.
void out_line(const char* line) {
  char shown[256];
  size_t n = std::min(std::strcspn(line, "\xAD"), sizeof shown - 1);
  std::memcpy(shown, line, n);
  shown[n] = 0;
  out_text(shown);
}

void store_line(char* slot, const char* line) {
  std::memset(slot, 0, line_stride());
  std::memcpy(slot, line, std::min(std::strlen(line), line_stride() - 1));
}

// What the user types for a character of a line: the line end as a space with word wrap,
// the arrow as Enter (a line feed) without.
uint8_t to_type(uint8_t ch) {
  if (ch == '\n' && settings_record.word_wrap) return ' ';
  if (ch == uint8_t(enter_arrow)) return '\n';
  return ch;
}

// Moving back onto a position marked wrong takes its error back: the mark goes and the
// text character above it is written again.
void take_back_mark(int row, int col) {
  if (read_text_char(row, col) != error_mark) return;
  if (current_run.error_count > 0) --current_run.error_count;
  set_text_color(taken_back_colour());
  put_char_at(row - 1, col, read_text_char(row - 1, col));
}

uint8_t step_forward() {
  ++exercise_window.cursor_col;
  if (exercise_window.cursor_col > 1) ++exercise_window.cursor_ptr;
  uint8_t ch = uint8_t(*exercise_window.cursor_ptr);
  if (ch == text_end_mark) return 0;
  ++current_run.chars_done;
  if (ch == 0) {  // past the end of the line
    exercise_window.cursor_col = 1;
    bool move_down = exercise_window.cursor_row <= exercise_window.last_cursor_row;
    if (!move_down && scroll_exercise_window() == 1) {
      exercise_window.text_ended = 1;
      move_down = true;
    }
    // Otherwise the window has scrolled and the cursor's row holds the next line.
    if (move_down) {
      exercise_window.cursor_row += 2;
      ++exercise_window.cursor_line;
    }
    exercise_window.cursor_ptr = exercise_window.line_pointers[exercise_window.cursor_line];
    ch = uint8_t(*exercise_window.cursor_ptr);
  }
  return to_type(ch);
}

uint8_t step_back() {
  --exercise_window.cursor_col;
  if (exercise_window.cursor_row == 2 &&
      exercise_window.cursor_col == 0) {  // before the first character of the text
    exercise_window.cursor_col = 1;
    error_beep();
    return exercise_window.cursor_char;
  }
  --current_run.chars_done;
  if (exercise_window.cursor_col > 0) {
    --exercise_window.cursor_ptr;
  } else {  // to the end of the previous line
    exercise_window.cursor_row -= 2;
    --exercise_window.cursor_line;
    const char* line = exercise_window.line_pointers[exercise_window.cursor_line];
    exercise_window.cursor_col = int(std::strlen(line));
    exercise_window.cursor_ptr = line + exercise_window.cursor_col - 1;
    // With word wrap the invisible line end is passed over to the character before it.
    if (*exercise_window.cursor_ptr == '\n' && exercise_window.cursor_col > 1) {
      take_back_mark(exercise_window.cursor_row, exercise_window.cursor_col);
      put_char_at(exercise_window.cursor_row, exercise_window.cursor_col, ' ');
      --exercise_window.cursor_ptr;
      --exercise_window.cursor_col;
      --current_run.chars_done;
    }
  }
  take_back_mark(exercise_window.cursor_row, exercise_window.cursor_col);
  return to_type(uint8_t(*exercise_window.cursor_ptr));
}

}  // namespace

void select_exercise_window() {
  set_text_window(exercise_window.window_top, exercise_window.window_left + 1,
                  exercise_window.window_top + exercise_window.window_rows - 1,
                  exercise_window.window_left + exercise_window.window_cols);
}

int setup_exercise_window(int rows, int top, int cols, int left, int last_row, int mode) {
  bool new_text = mode == mode_new_text || !exercise_window.line_store;
  if (new_text) {
    free_exercise_window();
    exercise_window.line_store = new (std::nothrow) char[size_t(rows) * (size_t(cols) + 4)]();
    if (!exercise_window.line_store) {
      error_box("MEMORY ERROR\nNo heap space for WindowLines");
      return 3;
    }
    exercise_window.line_pointers = new (std::nothrow) char*[size_t(rows / 2)];
    if (!exercise_window.line_pointers) {
      error_box("MEMORY ERROR\nNo heap space for WinLinePtr");
      return 3;
    }
  }
  exercise_window.window_top = top, exercise_window.window_left = left;
  exercise_window.window_rows = rows, exercise_window.window_cols = cols,
  exercise_window.last_cursor_row = last_row;
  if (new_text)
    for (int i = 0; i < rows / 2; ++i)
      exercise_window.line_pointers[i] = exercise_window.line_store + size_t(i) * line_stride();
  for (int i = 0; i < rows / 2; ++i) exercise_window.line_pointers[i][0] = 0;
  select_exercise_window();
  set_wrap(true);
  clear_screen(clear_text_window);
  if (new_text || !exercise_window.current_text)
    exercise_window.current_text = pick_text(exercise_texts.text_count);

  current_run.target_chars = 0;
  current_run.chars_done = 0;
  restart_line_builder();
  set_text_color(text_colour);
  display_cursor(false);
  for (int i = 0; i < rows / 2; ++i) {
    const char* line = build_line(exercise_window.current_text, cols);
    if (!line) break;
    store_line(exercise_window.line_pointers[i], line);
    set_text_position(2 * i + 1, 1);
    out_line(line);
  }
  exercise_window.cursor_line = 0;
  exercise_window.cursor_ptr = exercise_window.line_pointers[0];
  exercise_window.cursor_row = 2;
  exercise_window.cursor_col = 0;
  exercise_window.text_ended = 0;
  return 0;
}

int scroll_exercise_window() {
  if (exercise_window.text_ended) return 1;
  const char* line = build_line(exercise_window.current_text, exercise_window.window_cols);
  if (!line) return 1;
  int lines = exercise_window.window_rows / 2;
  char* first = exercise_window.line_pointers[0];
  std::memmove(exercise_window.line_pointers, exercise_window.line_pointers + 1,
               sizeof(char*) * size_t(lines - 1));
  exercise_window.line_pointers[lines - 1] = first;
  store_line(first, line);

  // A line feed in the last row moves the window up one row; the new line's own line feed
  // (with word wrap) moves it up the second. Without word wrap one more is written: the
  // text output wraps only when a further character comes, so even a line that fills the
  // row needs it.
  set_text_position(exercise_window.window_rows + 1, exercise_window.window_cols + 1);
  out_text("\n");
  wait_hundredths(10);
  set_text_color(text_colour);
  out_line(line);
  if (!settings_record.word_wrap) out_text("\n");
  return 0;
}

uint8_t advance_cursor(int step, int error) {
  select_exercise_window();
  set_text_position(exercise_window.cursor_row, exercise_window.cursor_col);
  if (error) {
    set_text_color(error_colour());
    put_char_at(exercise_window.cursor_row - 1, exercise_window.cursor_col,
                exercise_window.cursor_char);
    put_char_at(exercise_window.cursor_row, exercise_window.cursor_col, error_mark);
    ++current_run.error_count;
  } else {
    put_char_at(exercise_window.cursor_row, exercise_window.cursor_col,
                ' ');  // over the cursor marker
  }
  uint8_t ch = step == 1 ? step_forward() : step_back();
  if (ch == 0) return 0;
  exercise_window.cursor_char = ch;
  set_text_color(cursor_colour());
  put_char_at(exercise_window.cursor_row, exercise_window.cursor_col, cursor_marker);
  return ch;
}

int prepare_exercise(int kind, const char* path) {
  current_run.error_count = 0;
  if (exercise_window.last_loaded_name != path ||
      exercise_texts.text_count == 0) {  // nothing is loaded before the first file
    if (!read_text_file(path)) return 3;
    exercise_window.last_loaded_name = path;
  }
  if (settings_record.long_paragraphs) return 0;  // its run lays out its own window
  use_area(typing_screen.top_area);
  clear_screen(clear_viewport);
  set_text_color(text_colour);
  int result;
  if (kind == 1) {
    draw_title_line(msg(messages::intermediate_title));
    result = setup_exercise_window(8, 3, 60, 10, 3, mode_new_text);
  } else {
    draw_title_line(msg(messages::advanced_title));
    result = setup_exercise_window(8, 3, 80, 0, 4, mode_new_text);
  }
  if (result != 0) return 3;
  current_run.error_count = 0;
  return 0;
}

void free_exercise_window() {
  free_window_lines();
}
