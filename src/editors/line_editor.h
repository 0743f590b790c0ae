// The editing core shared by the one-line editors: the editor window's set-up and closing,
// the key reading, the message row under the field, and the Esc and F9 operations.
#pragma once
#include <cstddef>
#include <cstdint>

#include "services/colours.h"
#include "state/line_editor_state.h"

struct Window;

// Attributes: window, border and help lines; labels and placeholder; field text and the
// character lists; messages.
inline constexpr uint8_t editor_attr = attr(colour::white, colour::blue),
                         label_attr = attr(colour::light_green, colour::blue),
                         field_attr = attr(colour::yellow, colour::blue),
                         message_attr = attr(colour::black, colour::red);

// Keys without a character come from editor_key as 0x0F00 + their scan code.
inline constexpr int editor_scan_key = 0x0F00;

// Fills the placeholder and the blank row and switches the frame characters to the
// editors' double horizontal, single vertical lines.
void open_editor();
// Opens the editor window (framed, no shadow) and activates it: the window moves the
// screen cursor, which takes the half-block shape. Null when it cannot be opened (the
// frame characters are then back to the double lines).
Window* open_editor_window(int row, int column, int width, int height);
// Puts back the cursor as it was, closes the window and the double-line frame.
void close_editor_window();
// Takes a copy of the field into field_backup, puts the cursor at its end and discards the
// keys typed ahead.
void start_field(char* field, size_t size, int row, int column);
// The same for a settings text: edited in edited_text, which closing the editor window
// stores back. The text being edited.
char* start_setting_field(char (settings_data::*setting)[text_field_size], int row, int column);
// Cursor to field_pos on the field.
void place_field_cursor();

// Waits for a key: its character, else editor_scan_key + its scan code. Clears the message
// row.
int editor_key();
// Shows `text` on the message row until the next key, and beeps.
void editor_message(const char* text);

// Esc: the field as it was when editing started. F9: an empty field, and an empty backup
// so that a following Esc keeps it empty.
void restore_field(char* field, size_t size);
void clear_field(char* field, size_t size);
// What an editor does with its field, started with start_field: `draw` shows it again,
// `accept` judges it at Enter (ended at the cursor first; true takes it), `type` handles
// every key the loop does not.
struct field_keys {
  char* field;
  size_t size;
  void (*draw)();
  bool (*accept)();
  void (*type)(int key);
};
// The editors' key loop: Backspace deletes before the cursor (a beep at the start), Enter
// ends with 1 once accepted, Esc puts the field back and ends with -1 (a field left empty is
// wiped whole), F9 clears it. Closes the editor window.
int edit_field(const field_keys& f);

// A quit while an editor is open: its field as Esc leaves it, so that a half-typed entry is
// not saved.
void abandon_edited_field();
