// The window front end: the machine's screen in an SDL window, keys from the user's
// keyboard layout, tones on the sound device.
#pragma once
#include <string>

class FrontEnd;

// Opens the window; null with `error` set when no window can be shown.
FrontEnd* make_sdl_frontend(std::string& error);
