#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

constexpr int audio_rate = 48000;
constexpr int16_t audio_level = 3000;  // the PC speaker was no louder than a tick of a clock

struct Speaker {
  SDL_AudioDeviceID device = 0;
  int rate = audio_rate;
  std::atomic<int> hz{0};
  uint32_t phase = 0;  // position within a period, 32-bit fixed point; the callback's own
};

Speaker speaker;

void SDLCALL fill_audio(void* user, Uint8* stream, int len) {
  auto* s = static_cast<Speaker*>(user);
  auto* out = reinterpret_cast<int16_t*>(stream);
  int n = len / int(sizeof(int16_t));
  int hz = s->hz.load(std::memory_order_relaxed);
  if (hz <= 0 || hz >= s->rate / 2) {
    std::fill(out, out + n, int16_t(0));
    return;
  }
  uint32_t step = uint32_t((uint64_t(hz) << 32) / uint64_t(s->rate));
  for (int i = 0; i < n; ++i) {
    out[i] = (s->phase & 0x80000000u) ? int16_t(-audio_level) : audio_level;
    s->phase += step;
  }
}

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
  SDL_AudioSpec want{}, have{};
  want.freq = audio_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 10 ms: a one-tick beep is 55 ms
  want.callback = fill_audio;
  want.userdata = &speaker;
  speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (speaker.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  speaker.rate = have.freq;
  SDL_PauseAudioDevice(speaker.device, 0);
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
