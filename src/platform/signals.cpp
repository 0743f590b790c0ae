#include "platform/signals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t quit_signal = 0;
extern "C" void on_quit_signal(int) { quit_signal = 1; }
}  // namespace

void install_signal_handlers() {
  struct sigaction ignore{}, quit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, nullptr);
  sigaction(SIGQUIT, &ignore, nullptr);
  quit.sa_handler = on_quit_signal;
  sigemptyset(&quit.sa_mask);
  sigaction(SIGTERM, &quit, nullptr);
  sigaction(SIGHUP, &quit, nullptr);
}

bool quit_signal_received() { return quit_signal != 0; }
