// The terminal front end: the machine's screen in the terminal it was started from
// (set up and given back by ncursesw, written by TermWriter), keys from the terminal's input, tones
// on the sound device or the bell.
//
// Implements: now_ms and start_local_seconds (monotonic and wall clock), pump and wait_until
// (poll(2) on standard input, with the escape time that tells Esc from a sequence), present
// (only the cells that changed, one write an update; until a function key arrives, a line
// over a plain row that names their Alt stand-ins, see key_hint.h), sound and tone (SDL audio when
// a device opens, else the terminal bell), shutdown (the terminal restored; also on a quit signal
// and on crashes).
#pragma once
#include <string>

class FrontEnd;

// Takes over the terminal; null with `error` set when standard input and output are not a
// terminal that curses can drive.
FrontEnd* make_terminal_frontend(std::string& error);
