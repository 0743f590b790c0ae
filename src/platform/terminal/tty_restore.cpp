#include "platform/terminal/tty_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace {

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Read by the handler: plain storage written before the handler can run.
termios saved_modes;
char restore_bytes[256];
volatile std::sig_atomic_t restore_length = 0;
volatile std::sig_atomic_t armed = 0;

extern "C" void on_crash(int sig) {
  if (armed) {
    armed = 0;
    ssize_t n = write(STDOUT_FILENO, restore_bytes, size_t(restore_length));
    (void)n;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  }
  // SA_RESETHAND put the default action back: the signal ends the process as it would have.
  raise(sig);
}

}  // namespace

void arm_tty_restore(const termios& modes) {
  saved_modes = modes;
  struct sigaction sa {};
  sa.sa_handler = on_crash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : crash_signals) sigaction(s, &sa, nullptr);
  armed = 1;
}

void set_tty_restore_bytes(const std::string& bytes) {
  size_t n = std::min(bytes.size(), sizeof restore_bytes - 1);
  restore_length = 0;
  std::memcpy(restore_bytes, bytes.data(), n);
  restore_length = std::sig_atomic_t(n);
}

void disarm_tty_restore() {
  armed = 0;
}
