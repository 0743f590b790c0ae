// The exercise window: the lines of a text shown with a blank typing row under each, and
// the cursor that moves over them as the user types, marking wrong positions and scrolling
// the text when it reaches its lowest row.
#pragma once
#include <cstdint>
#include <string>

#include "state/exercise_window_state.h"

// Lays out a window of `rows` rows and `cols` columns whose frame would stand at row `top`,
// column `left` of the screen (text window rows top .. top + rows - 1, columns left + 1 ..
// left + cols) and shows the first lines. Mode 7 obtains the lines and picks a new text;
// mode 6 starts the same text again. 0, or 3 after the error box (no memory).
int setup_exercise_window(int rows, int top, int cols, int left, int last_cursor_row, int mode);
// Loads the next line at the bottom, moving the window up two rows: 0; 1 when the text has
// no further line.
int scroll_exercise_window();
// Moves the cursor one character forward (step 1) or back (-1) and returns the character to
// type there, 0 at the end of the text. `error` marks the position being left as wrong.
uint8_t advance_cursor(int step, int error);
// Makes the exercise window the current text window.
void select_exercise_window();

// Loads the exercise file when it is not loaded yet and lays out the window of an
// intermediate (kind 1) or advanced (kind 2) exercise. 0, or 3 when the file or the window
// cannot be had (already reported).
int prepare_exercise(int kind, const char* path);
// Gives back the window lines of the exercise.
void free_exercise_window();
