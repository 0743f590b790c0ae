// Every record of the program's state back to the values it starts with.
#pragma once

// The settings and options records to their defaults (and not loaded); the paths, the
// navigation, the selection, the run and its clocks, the keyboard reading, the session's
// totals, its next history record and the loaded history (given back), the error box's last
// message, the drills' characters, the exercise texts, the exercise window (its lines given
// back), the timed exercises' memory and windows, the typing screen's areas, the keyboard
// drawing's marks and buffers, the open line editor, the help being read, the statistics'
// working state, the menus on the screen, the menus' labels and windows, what start-up was
// asked and holds, the main loop's replaced steps, course mode, the line builder's place,
// what follows a run, the loaded text file, the message table, the random sequence, the
// keyboard layout (its blocks given back) and the prompted keys to their initial values.
// Start-up calls it before anything else, and every test fixture before its test.
void reset_state();
