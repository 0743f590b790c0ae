// The file-name editor.
#include "editors/file_name_editor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "datafiles/regular_file.h"
#include "editors/line_editor.h"
#include "message_offsets.h"
#include "platform/dos.h"
#include "platform/textwin.h"
#include "services/key_codes.h"
#include "services/messages.h"
#include "services/settings_changes.h"
#include "services/sound_cues.h"
#include "state/settings_record.h"

namespace {

constexpr int name_row = 2, name_column = 2;

void draw_name() {
  wn_putsa(editing.editor_window, name_row, name_column, editing.placeholder, label_attr);
  wn_putsa(editing.editor_window, name_row, name_column, editing.edited_text, field_attr);
}

// A name holds printable characters only; a key without a character (the cursor and
// function keys) beeps, as does one past the field's end.
void type_char(int key) {
  char* name = editing.edited_text;
  if (editing.field_pos + 1 > int(text_field_size - 1) || key >= editor_scan_key) {
    error_beep();
    return;
  }
  uint8_t c = uint8_t(key);
  if (c <= ' ' || c >= 0x7F) {
    editor_message(" Not a valid character for a Filename");
    return;
  }
  // Linux file names are case-sensitive: the name is kept as typed.
  wn_putca(editing.editor_window, name_row, name_column + editing.field_pos, c, field_attr);
  name[editing.field_pos++] = char(c);
  name[editing.field_pos] = 0;
}

// Compares as DOS did, without regard to case: the first `n` characters of `text` with
// the reserved name (ASCII letters only; every other byte must be equal).
bool same_as(const char* text, const char* reserved, size_t n) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < n; ++i)
    if (upper(text[i]) != upper(reserved[i]) || !text[i]) return false;
  return true;
}

}  // namespace

const char* reserved_name(int i) {
  return msg(messages::reserved_names + i * reserved_name_size);
}

const char* edit_file_name(int row, int column) {
  constexpr size_t size = sizeof settings_record.own_text_name;
  static_assert(size == text_field_size);
  open_editor();
  if (!open_editor_window(row, column, 54, 6)) return settings_record.own_text_name;
  char* name = start_setting_field(&settings_data::own_text_name, name_row, name_column);
  wn_putsa(editing.editor_window, 0, 5, "Key in a filename or full path and filename:", label_attr);
  draw_name();
  wn_putsa(editing.editor_window, 4, 6, "BKSP to Erase;  ESC to Menu;  F9 to Clear", editor_attr);
  wn_putsa(editing.editor_window, 5, 14, "<CR> to Accept and EXIT", editor_attr);
  place_field_cursor();
  edit_field({name, size, draw_name, [] { return check_file_name() != 0; }, type_char});
  return settings_record.own_text_name;
}

int check_file_name() {
  const char* name = editing.edited_text;
  std::string base(name, strnlen(name, sizeof editing.edited_text));
  if (size_t dot = base.find('.'); dot != std::string::npos) {
    const char* extension = base.c_str() + dot;
    for (int i = 0; i < reserved_extension_count; ++i) {
      const char* r = reserved_name(i);
      size_t n = strnlen(r, reserved_name_size);
      if (n > 0 && same_as(extension, r, n)) {
        editor_message(msg(messages::program_file_refused));
        return 0;
      }
    }
    base.resize(dot);
  }
  for (int i = 0; i < reserved_name_count; ++i) {
    const char* r = reserved_name(i);
    size_t n = strnlen(r, reserved_name_size);
    if (n > 0 && base.size() == n && same_as(base.c_str(), r, n)) {
      editor_message(msg(messages::device_name_refused));
      return 0;
    }
  }
  // Opened as typed: relative to the current folder unless it holds a path. Only a regular
  // file is a text: a folder, a pipe (which would wait for a writer) or a device is not.
  int fd = open_regular_file(name, O_RDONLY);
  if (fd < 0) {
    report_device_error(errno);
    editor_message(msg(messages::file_not_found));
    return 0;
  }
  close(fd);
  return 1;
}
