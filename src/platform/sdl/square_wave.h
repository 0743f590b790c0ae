// The PC speaker on SDL audio: a square wave of the frequency asked for, made in the
// audio callback. Shared by the window and by the terminal's sound.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>

struct Speaker {
  SDL_AudioDeviceID device = 0;
  int rate = 48000;
  std::atomic<int> hz{0};  // 0: silence
  uint32_t phase = 0;      // position within a period, 32-bit fixed point; the callback's own
};

// Opens the default device for `s` and starts it; false (device 0) when none opens.
bool open_square_wave(Speaker& s);
