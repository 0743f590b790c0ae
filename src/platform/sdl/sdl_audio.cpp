#include "platform/sdl/sdl_audio.h"

#include <cstring>

#include "platform/sdl/square_wave.h"

namespace {
Speaker speaker;
}  // namespace

bool sdl_audio_open() {
  if (speaker.device) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the machine's
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk")) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (!open_square_wave(speaker)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void sdl_audio_tone(int hz) {
  speaker.hz.store(hz, std::memory_order_relaxed);
}

void sdl_audio_close() {
  if (!speaker.device) return;
  SDL_CloseAudioDevice(speaker.device);
  speaker.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
