// What the terminal front end costs. The program runs on a pseudo-terminal of 80x30
// (TERM=xterm-256color), is taken to its main menu and then into the home-key drill, and
// waits there for the user; this prints the share of one core it uses for ten seconds in
// the menu and ten seconds on the drill screen while the prompted key blinks, and the
// bytes it writes to the terminal, per second and per blink.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;

int master = -1;
pid_t child = -1;
std::string output;           // everything the program wrote
int bursts = 0, presses = 0;  // writes (separated by 10 ms of quiet); those with a pressed key

// The xterm colour the front end gives the VGA's yellow: the colour of a pressed key.
constexpr const char* pressed_key_colour = "48;5;227m";

// Reads what the program writes for `ms` milliseconds.
void drain(int ms) {
  auto end = clock_type::now() + std::chrono::milliseconds(ms);
  std::string burst;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock_type::now());
    if (left.count() <= 0) break;
    pollfd p{master, POLLIN, 0};
    int n = poll(&p, 1, int(std::min<long>(left.count(), burst.empty() ? 1000 : 10)));
    if (n <= 0) {
      if (!burst.empty()) {
        ++bursts;
        presses += burst.find(pressed_key_colour) != std::string::npos;
        burst.clear();
      }
      continue;
    }
    char buf[4096];
    ssize_t got = read(master, buf, sizeof buf);
    if (got <= 0) break;
    output.append(buf, size_t(got));
    burst.append(buf, size_t(got));
  }
}

bool wait_for(const std::string& text, int ms) {
  size_t from = output.size();
  for (int waited = 0; waited < ms; waited += 50) {
    if (output.find(text, from > 4096 ? from - 4096 : 0) != std::string::npos) return true;
    drain(50);
  }
  return false;
}

void send(const char* keys) {
  ssize_t n = write(master, keys, std::strlen(keys));
  (void)n;
}

double cpu_seconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::istringstream in(s.substr(s.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Share of one core the program uses over `ms`, its output read all the while.
double share_of_core(int ms) {
  double c0 = cpu_seconds(child);
  auto t0 = clock_type::now();
  drain(ms);
  double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
  return (cpu_seconds(child) - c0) / wall * 100.0;
}

}  // namespace

int main() {
  std::filesystem::path bin =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "keystrelle";
  char spec[] = "/tmp/ks-terminal-cost-XXXXXX";
  if (!mkdtemp(spec)) return 1;
  winsize ws{};
  ws.ws_row = 30;
  ws.ws_col = 80;
  child = forkpty(&master, nullptr, nullptr, &ws);
  if (child < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (child == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("KEYSTRELLE_DISPLAY", "terminal", 1);
    setenv("KSSPEC", spec, 1);
    execl(bin.c_str(), bin.c_str(), nullptr);
    _exit(127);
  }

  bool ok = wait_for("Press any key", 10000);
  send("\r");
  ok = ok && wait_for("for the MAIN MENU", 10000);
  send("\r");
  ok = ok && wait_for("Begin Typing", 10000);
  if (!ok) {
    std::printf("terminal_cost: the program did not reach its main menu\n");
  } else {
    drain(1000);
    std::printf("main menu, 10 s:                      %5.2f%% of one core\n",
                share_of_core(10000));
    send("\x1b[21~");  // F10: the drill
    drain(3000);
    size_t before = output.size();
    bursts = presses = 0;
    double share = share_of_core(10000);
    size_t bytes = output.size() - before;
    std::printf("drill screen, a key blinking, 10 s:   %5.2f%% of one core\n", share);
    std::printf(
        "written meanwhile: %zu bytes in %d writes, %d blinks: %.0f bytes a second, "
        "%.0f bytes a blink\n",
        bytes, bursts, presses, double(bytes) / 10.0, presses ? double(bytes) / presses : 0.0);
  }
  kill(child, SIGTERM);
  drain(500);
  waitpid(child, nullptr, 0);
  std::filesystem::remove_all(spec);
  return ok ? 0 : 1;
}
