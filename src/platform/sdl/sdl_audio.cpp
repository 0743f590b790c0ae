#include "platform/sdl/sdl_audio.h"

#include <cstring>

#include "platform/sdl/square_wave.h"

namespace {

constexpr uint64_t linger_ms = 3000;

Speaker speaker;
bool started = false;       // SDL's audio is up and a device can be opened
uint64_t silent_since = 0;  // when the last tone ended

}  // namespace

bool sdl_audio_open() {
  if (started) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the quit signals are the machine's
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk")) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  started = true;
  return true;
}

// A device that does not open leaves the program silent; it is not tried again.
void sdl_audio_tone(int hz) {
  if (hz > 0 && started && !speaker.device && !open_square_wave(speaker)) sdl_audio_close();
  speaker.hz.store(hz, std::memory_order_relaxed);
  if (hz == 0) silent_since = SDL_GetTicks64();
}

bool sdl_audio_idle() {
  if (speaker.device && speaker.hz.load(std::memory_order_relaxed) == 0 &&
      SDL_GetTicks64() - silent_since >= linger_ms) {
    SDL_CloseAudioDevice(speaker.device);
    speaker.device = 0;
  }
  return speaker.device != 0;
}

void sdl_audio_close() {
  if (speaker.device) SDL_CloseAudioDevice(speaker.device);
  speaker.device = 0;
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  started = false;
}
