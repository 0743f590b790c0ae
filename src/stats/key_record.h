// The key record of the typing runs: each keystroke of a run is noted while it is typed, and
// the whole run is appended to KEYSTATS.CSV (see key_record_format.h) when the statistics
// screen saves the run to the history. Nothing of it is shown on any screen.
#pragma once
#include <cstdint>

// At the start of a typing run: forgets the keys noted before.
void key_record_start();
// A keystroke of the run: the character asked for and the character typed. The first
// keystroke starts the run's clock, as on the statistics screen, and is written with no
// time (0); each later one with the time since the key before.
void key_record_note(uint8_t expected, uint8_t typed);
// A key that is typed for no target (the Backspace that goes back in an exercise): it is
// not written, and the next keystroke is timed from it.
void key_record_pass();
// Appends the noted keys of the run, one line each, when "Save Typing Statistics" is on and
// the run is a drill or a window exercise (the timed exercises note no keys), and forgets
// them. 0 when written or when there is nothing to write; 3 after a failure shown in the
// error box. The file gains whole lines or nothing.
int append_key_record();
