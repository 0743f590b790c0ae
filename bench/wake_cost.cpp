// The floor under the idle figures: what it costs a process to sleep until the next tick of
// the PC's clock (55 ms) and wake, with nothing else to do, as the drill screen does at
// every tick of its blink; and what one message to another process costs on top (a blink
// step shown is one message to the X server or to the terminal, which wakes it). Prints
// the CPU time of each and the share of one core that the drill screen's rhythm takes at
// that cost. `wake_cost [WAKES]` (default 200, about 11 s a measurement).
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

double cpu_ns() {  // this thread's time on a CPU, as the benchmark harness reads it
  std::ifstream f("/proc/thread-self/schedstat");
  double ns = 0;
  f >> ns;
  return ns;
}

// A peer that waits in epoll for a message and reads it, as a display server or a terminal
// emulator does; it ends when the socket closes.
pid_t start_peer(int fd, int other_end) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  close(other_end);
  int ep = epoll_create1(0);
  epoll_event ev{};
  ev.events = EPOLLIN;
  epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev);
  char buf[4096];
  for (;;) {
    epoll_event e{};
    if (epoll_wait(ep, &e, 1, -1) < 0) continue;
    if (read(fd, buf, sizeof buf) <= 0) _exit(0);
  }
}

// CPU per round of a 55 ms sleep, and of a sleep followed by a 1 KB message to the peer.
double per_round_us(int rounds, int peer_fd) {
  static char message[1024];
  double c0 = cpu_ns();
  for (int i = 0; i < rounds; ++i) {
    poll(nullptr, 0, 55);
    if (peer_fd >= 0 && write(peer_fd, message, sizeof message) < 0) return -1;
  }
  return (cpu_ns() - c0) / rounds / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  if (rounds <= 0) rounds = 200;
  double wake_us = per_round_us(rounds, -1);
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 1;
  pid_t peer = start_peer(pair[1], pair[0]);
  close(pair[1]);
  double message_us = per_round_us(rounds, pair[0]) - wake_us;
  close(pair[0]);
  waitpid(peer, nullptr, 0);
  std::printf("a wake every 55 ms: %.1f us of CPU each, %.3f%% of one core at 18.2 a second\n",
              wake_us, wake_us * 18.2 / 1e4);
  std::printf("a message to a waiting process: %.1f us more each\n", message_us);
  // The drill screen wakes at every tick and shows a blink step at about 8 (pace 1) to 14
  // (pace 3) of them a second.
  for (double shown : {8.4, 14.4})
    std::printf("floor with %.1f blink steps shown a second: %.3f%% of one core\n", shown,
                (wake_us * 18.2 + message_us * shown) / 1e4);
  return 0;
}
