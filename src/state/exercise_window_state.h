// The exercise window: the lines of the text it shows and the cursor that moves over them.
#pragma once
#include <cstdint>
#include <string>

// Holds "<no text [%d]>\n\n" for a text that turned out to be empty.
inline constexpr int no_text_size = 32;

struct exercise_window_state {
  // rows x (cols + 4) bytes; line i starts at byte i x (cols + 4), shows on row 2i + 1 of the
  // window and is typed on row 2i + 2. line_pointers holds rows / 2 pointers into it, in the
  // order the lines stand on the screen. Both are owned by the record.
  char* line_store = nullptr;
  char** line_pointers = nullptr;

  int window_top = 1, window_left = 0;   // where the window stands on the screen
  int window_rows = 0, window_cols = 0;  // the window's text rows and columns
  int last_cursor_row = 0;               // lowest typing row before the text scrolls
  int cursor_row = 2;                    // typing row of the cursor (even, from 2)
  int cursor_col = 0;                    // column of the cursor, from 1
  int cursor_line = 0;                   // index into line_pointers
  uint8_t cursor_char = 0;               // what the user must type now
  int16_t text_ended = 0;                // no further line can be loaded
  const char* current_text = nullptr;    // the text being typed
  const char* cursor_ptr = nullptr;      // its character at the cursor, inside a window line
  char no_text[no_text_size] = {};       // the text typed in place of an empty one

  std::string last_loaded_name;  // the file whose texts are loaded
  // Compared whole by the tests of the reset.
  bool operator==(const exercise_window_state&) const = default;
};
extern exercise_window_state exercise_window;  // written by src/engine alone

// Gives back the window's lines.
void free_window_lines();
