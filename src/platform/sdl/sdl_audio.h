// The speaker on SDL's audio, for the window and for front ends that show the screen some
// other way. Ints only, so that no SDL type leaves this folder.
#pragma once

// Starts SDL's audio; false when there is no sound device (SDL's silent drivers count as
// none). The device itself opens at the first tone.
bool sdl_audio_open();
// A square wave of `hz`, or silence for 0.
void sdl_audio_tone(int hz);
// Closes the device after 3 s of silence (an open device wakes the process about a hundred
// times a second) and says whether it is still open.
bool sdl_audio_idle();
void sdl_audio_close();
