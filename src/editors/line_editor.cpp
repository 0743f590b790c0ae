// The editing core of the one-line editors.
#include "editors/line_editor.h"

#include <algorithm>
#include <cstring>

#include "platform/bios_text.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/box_styles.h"
#include "services/key_codes.h"
#include "services/keyboard_poll.h"
#include "services/settings_changes.h"
#include "services/sound_cues.h"
#include "state/settings_record.h"

namespace {

// Cursor shapes in scan lines: the editors' half block, and the underline put back after.
constexpr int edit_cursor_start = 4, edit_cursor_end = 7;
constexpr int plain_cursor_start = 12, plain_cursor_end = 13;

void store_edited_setting() {
  if (!editing.edited_setting) return;
  set_setting_text(editing.edited_setting, editing.edited_text, sizeof editing.edited_text);
  editing.edited_setting = nullptr;
}

void write_message_row(const char* text, uint8_t attr) {
  wn_putsa(editing.editor_window, editing.field_row + 1, 1, editing.blank_row, attr);
  if (text) wn_putsa(editing.editor_window, editing.field_row + 1, 1, text, attr);
  place_field_cursor();
}

}  // namespace

void open_editor() {
  std::memset(editing.placeholder, '_', sizeof editing.placeholder - 1);
  editing.placeholder[sizeof editing.placeholder - 1] = 0;
  std::memset(editing.blank_row, ' ', sizeof editing.blank_row - 1);
  editing.blank_row[sizeof editing.blank_row - 1] = 0;
  use_box_style(editor_box);
}

Window* open_editor_window(int row, int column, int width, int height) {
  editing.editor_window =
      open_window(wn_framed, row, column, width, height, editor_attr, editor_attr);
  if (!editing.editor_window) {
    use_box_style(double_box);
    return nullptr;
  }
  wn_activate(editing.editor_window);
  editing.saved_cursor = bios_get_cursor();
  wn_sync(editing.editor_window, 1);
  bios_set_cursor_shape(edit_cursor_start, edit_cursor_end);
  // The graphics library's cursor switch may still be off from an earlier screen; the
  // editor's cursor is shown by its shape and position alone.
  display_cursor(true);
  return editing.editor_window;
}

void close_editor_window() {
  wn_sync(editing.editor_window, 0);
  bios_set_cursor(0, editing.saved_cursor.row, editing.saved_cursor.col);
  bios_set_cursor_shape(plain_cursor_start, plain_cursor_end);
  wn_close(editing.editor_window);
  editing.editor_window = nullptr;
  editing.edited_field = nullptr;
  store_edited_setting();
  use_box_style(double_box);
}

void start_field(char* field, size_t size, int row, int column) {
  size_t n = std::min(size, sizeof editing.field_backup);
  field[n - 1] = 0;  // a field read from a damaged file may lack its NUL
  std::memcpy(editing.field_backup, field, n);
  editing.edited_field = field;
  editing.edited_size = size;
  editing.field_row = row;
  editing.field_column = column;
  editing.field_pos = int(std::strlen(field));
  place_field_cursor();
  flush_keys();
}

char* start_setting_field(char (settings_data::*setting)[text_field_size], int row, int column) {
  std::memcpy(editing.edited_text, settings_record.*setting, sizeof editing.edited_text);
  editing.edited_setting = setting;
  start_field(editing.edited_text, sizeof editing.edited_text, row, column);
  return editing.edited_text;
}

void place_field_cursor() {
  wn_locate(editing.editor_window, editing.field_row, editing.field_column + editing.field_pos);
}

int editor_key() {
  while (!poll_keyboard()) {
  }
  // The offset puts keys without a character above every 8-bit character, so one int carries both
  // kinds.
  int key = key_event.key_char ? key_event.key_char : editor_scan_key + key_event.key_scan;
  // Cleared before the key is acted on, so a message which that key causes stays visible.
  write_message_row(nullptr, label_attr);
  return key;
}

void editor_message(const char* text) {
  write_message_row(text, message_attr);
  error_beep();
}

void restore_field(char* field, size_t size) {
  size_t n = std::min(size, sizeof editing.field_backup);
  std::memset(field, 0, size);
  std::memcpy(field, editing.field_backup, n);
}

void abandon_edited_field() {
  if (editing.edited_field) restore_field(editing.edited_field, editing.edited_size);
  store_edited_setting();
}

void clear_field(char* field, size_t size) {
  editing.field_pos = 0;
  std::memset(field, 0, size);
  std::memset(editing.field_backup, 0, std::min(size, sizeof editing.field_backup));
}

int edit_field(const field_keys& f) {
  int result = 0;
  while (result == 0) {
    int key = editor_key();
    if (key == key_char::backspace) {
      if (editing.field_pos > 0) {
        --editing.field_pos;
        std::memmove(f.field + editing.field_pos, f.field + editing.field_pos + 1,
                     std::strlen(f.field + editing.field_pos));
        f.draw();
      } else {
        error_beep();
      }
    } else if (key == key_char::enter) {
      f.field[editing.field_pos] = 0;
      if (f.accept()) result = 1;
    } else if (key == key_char::esc) {
      restore_field(f.field, f.size);
      result = -1;
    } else if (key == editor_scan_key + scan::f9) {
      clear_field(f.field, f.size);
      f.draw();
    } else {
      f.type(key);
    }
    place_field_cursor();
  }
  if (result == -1 && !f.field[0]) std::memset(f.field, 0, f.size);
  close_editor_window();
  return result;
}
