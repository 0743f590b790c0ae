// The one-line editor that is open (own characters, file name, drill count): its window,
// where its field is, what it edits and the texts it draws with. The editors change it.
#pragma once
#include <cstddef>

#include "platform/bios_text.h"
#include "state/settings_record.h"

struct Window;

inline constexpr size_t text_field_size = 51;  // at most 50 characters and NUL

struct line_editor_state {
  Window* editor_window = nullptr;  // the open editor's window
  int field_row = 0;                // window row of the field
  int field_column = 0;             // window column of the field's first character
  int field_pos = 0;                // cursor index in the field, 0 to its length
  char field_backup[text_field_size] = {};
  char placeholder[text_field_size] = {};  // 50 underscores: the field's width
  char blank_row[53] = {};                 // 52 spaces: clears the message row
  CursorPosition saved_cursor{};           // the cursor as it was before the editor opened
  char* edited_field = nullptr;            // the field being edited, of edited_size bytes
  size_t edited_size = 0;
  // A settings text being edited (own_chars, own_text_name): edited in edited_text, and
  // stored back when the editor closes or is abandoned.
  char (settings_data::*edited_setting)[text_field_size] = nullptr;
  char edited_text[text_field_size] = {};
  // The drill-count editor's typed count: at most 3 digits and NUL; empty between uses
  // (take_drill_count empties it).
  char count_field[4] = {};
  // Compared whole by the tests of the reset.
  bool operator==(const line_editor_state&) const = default;
};
extern line_editor_state editing;  // written by src/editors alone
