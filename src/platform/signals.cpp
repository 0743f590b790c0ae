#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t quit_signal = 0;
volatile std::sig_atomic_t at_once = 0;
// A pipe the handler writes a byte into, so that a wait on a file descriptor ends at once
// when a signal comes, even one that comes just before the wait begins.
int wake_pipe[2] = {-1, -1};

extern "C" void on_quit_signal(int signal) {
  if (at_once) _exit(128 + signal);
  int saved = errno;
  quit_signal = 1;
  if (wake_pipe[1] >= 0) {
    [[maybe_unused]] ssize_t n = write(wake_pipe[1], "q", 1);
  }
  errno = saved;
}

void open_wake_pipe() {
  if (wake_pipe[0] >= 0 || pipe(wake_pipe) != 0) return;
  for (int fd : wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}
}  // namespace

void install_signal_handlers() {
  open_wake_pipe();
  at_once = 1;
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

int quit_signal_fd() {
  return wake_pipe[0];
}

void quit_at_once(bool on) {
  at_once = on ? 1 : 0;
}
