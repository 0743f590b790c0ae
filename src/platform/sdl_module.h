// The window front end and the SDL speaker live in a module that the program loads only
// when it needs them: SDL brings in X11, Wayland, ALSA, PulseAudio and D-Bus, which the
// terminal and headless front ends would otherwise map and relocate on every start.
#pragma once
#include <string>

class FrontEnd;

struct SdlModule {
  // Opens the window; null with the message set when no window can be shown.
  FrontEnd* (*make_frontend)(std::string& error);
  // The speaker without a window: false when no sound device opens.
  bool (*audio_open)();
  void (*audio_tone)(int hz);  // a square wave of `hz`, or silence for 0
  // Closes the device after 3 s of silence; whether it is still open.
  bool (*audio_idle)();
  void (*audio_close)();
};

// The module beside the program (<executable_dir>/../lib/keystrelle/keystrelle_sdl.so),
// loaded on the first call; null with the reason in `error` when it cannot be loaded.
const SdlModule* load_sdl_module(std::string& error);

// The entry point the module exports.
extern "C" const SdlModule* keystrelle_sdl_module();
