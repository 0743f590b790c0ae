#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t quit_signal = 0;
extern "C" void on_quit_signal(int) {
  quit_signal = 1;
}
}  // namespace

void install_signal_handlers() {
  struct sigaction quit {};
  quit.sa_handler = on_quit_signal;
  sigemptyset(&quit.sa_mask);
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    // A signal ignored when the program started (nohup, a background job of a shell
    // without job control) stays ignored, as the one who started it asked.
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &quit, nullptr);
  }
}

bool quit_signal_received() {
  return quit_signal != 0;
}
