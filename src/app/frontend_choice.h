// Picks the front end: KEYSTRELLE_DISPLAY=window|terminal|headless, else the window when a
// display is set and a window opens there that can be seen, else the terminal when standard
// input and output are terminals.
#pragma once
#include <string>

class FrontEnd;
// On failure: null, with the message and the exit status (2 for a bad headless script, else 3).
FrontEnd* choose_front_end(std::string& error, int& status);
