// Whether there is a sound device to play on, looked at before a sound system is started:
// starting one where there is none costs time and, through ALSA, writes its complaints on the
// user's terminal.
#pragma once
#include <fcntl.h>
#include <unistd.h>

// A sound card, a sound server's socket, or a driver the user chose.
bool sound_device_present();

// Runs `f` with standard error going nowhere: whatever a sound system says there would land
// in the user's shell or on the terminal's screen.
template <typename F>
void without_stderr(F f) {
  int err = dup(STDERR_FILENO), null = ::open("/dev/null", O_WRONLY);
  if (err >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  f();
  if (err >= 0) dup2(err, STDERR_FILENO);
  if (err >= 0) ::close(err);
  if (null >= 0) ::close(null);
}
