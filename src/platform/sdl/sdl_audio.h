// The speaker on SDL's audio alone, without a window, for front ends that show the screen
// some other way. Ints only, so that no SDL type leaves this folder.
#pragma once

// Opens the sound device; false when none opens (SDL's silent drivers count as none).
bool sdl_audio_open();
// A square wave of `hz`, or silence for 0.
void sdl_audio_tone(int hz);
void sdl_audio_close();
