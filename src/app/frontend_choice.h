// Picks the front end: --window or --terminal on the command line, else
// KEYSTRELLE_DISPLAY=window|terminal|headless, else the window when a display is set and a
// window opens there that can be seen, else the terminal when standard input and output are
// terminals.
#pragma once
#include <string>

class FrontEnd;
// Takes --window and --terminal out of the arguments (the last one given counts), so that
// the program's own reading of them sees only its own: "window", "terminal" or "" for none.
std::string take_front_end_switches(int& argc, char** argv);
// `switched` is what take_front_end_switches returned. On failure: null, with the message and
// the exit status (2 for a bad headless script, else 3).
FrontEnd* choose_front_end(const std::string& switched, std::string& error, int& status);
