// The floor under the idle figures: what it costs a process to sleep until the next tick of
// the PC's clock (55 ms) and wake, with nothing else to do, as the drill screen does at
// every tick of its blink's pauses. Prints the CPU time of one wake and the share of one
// core that 18.2 of them a second take. `wake_cost [WAKES]` (default 200, about 11 s).
#include <poll.h>
#include <time.h>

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

double monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  int wakes = argc > 1 ? std::atoi(argv[1]) : 200;
  if (wakes <= 0) wakes = 200;
  double c0 = cpu_ns(), t0 = monotonic_ns();
  for (int i = 0; i < wakes; ++i) poll(nullptr, 0, 55);
  double cpu = cpu_ns() - c0, wall = monotonic_ns() - t0;
  double per_wake_us = cpu / wakes / 1e3;
  std::printf("a wake every 55 ms: %.1f us of CPU each, %.3f%% of one core at 18.2 a second\n",
              per_wake_us, per_wake_us * 18.2 / 1e4);
  std::printf("(%d wakes in %.1f s)\n", wakes, wall / 1e9);
  return 0;
}
