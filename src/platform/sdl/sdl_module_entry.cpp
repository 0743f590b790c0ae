// What the program finds in this module when it loads it.
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_frontend.h"
#include "platform/sdl_module.h"

extern "C" __attribute__((visibility("default"))) const SdlModule* keystrelle_sdl_module() {
  static const SdlModule module{make_sdl_frontend, sdl_audio_open, sdl_audio_tone, sdl_audio_idle,
                                sdl_audio_close};
  return &module;
}
