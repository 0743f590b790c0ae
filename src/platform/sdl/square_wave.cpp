/*
 * Turns the frequency in the shared Speaker into samples, one callback buffer at a time.
 */
#include "platform/sdl/square_wave.h"

#include <algorithm>

namespace {

constexpr int16_t audio_level = 3000;  // the PC speaker was no louder than a tick of a clock

void SDLCALL fill_audio(void* user, Uint8* stream, int len) {
  auto* s = static_cast<Speaker*>(user);
  auto* out = reinterpret_cast<int16_t*>(stream);
  int n = len / int(sizeof(int16_t));
  int hz = s->hz.load(std::memory_order_relaxed);
  // From half the sample rate up, a period has no room for both levels.
  if (hz <= 0 || hz >= s->rate / 2) {
    std::fill(out, out + n, int16_t(0));
    return;
  }
  // The phase wraps once a period: 1000 Hz at 48000 wraps every 48 samples, the sign changing
  // every 24.
  uint32_t step = uint32_t((uint64_t(hz) << 32) / uint64_t(s->rate));
  for (int i = 0; i < n; ++i) {
    out[i] = (s->phase & 0x80000000u) ? int16_t(-audio_level) : audio_level;
    s->phase += step;
  }
}

}  // namespace

bool open_square_wave(Speaker& s) {
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 10 ms: a one-tick beep is 55 ms
  want.callback = fill_audio;
  want.userdata = &s;
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (s.device == 0) return false;
  // The device may run at another rate; it opens paused, so this is set before the callback reads
  // it.
  s.rate = have.freq;
  SDL_PauseAudioDevice(s.device, 0);
  return true;
}
