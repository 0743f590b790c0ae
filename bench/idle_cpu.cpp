// What the window front end costs while the program waits for the user: the polling loop
// of the menus and typing screens (key_ready and dos_time, over and over) runs for ten
// seconds on each of three screens in a window on a private Xvfb, and the CPU time used
// (every thread of the process, the sound device's included) is printed as a share of one
// core. Then the cost of one full 640x480 frame.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bios_text.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/render.h"
#include "platform/sdl/sdl_frontend.h"
#include "platform/textwin.h"
#include "platform/video.h"

extern char** environ;

namespace {

pid_t xvfb_pid = 0;

// Starts Xvfb on a display number it picks itself and points DISPLAY at it.
bool start_xvfb() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                        "1024x768x24", "-nolisten",  "tcp",      nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&xvfb_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    xvfb_pid = 0;
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void stop_xvfb() {
  if (xvfb_pid <= 0) return;
  kill(xvfb_pid, SIGTERM);
  waitpid(xvfb_pid, nullptr, 0);
  xvfb_pid = 0;
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The loop of a menu waiting for a key; returns the share of one core it used.
double idle_share(uint64_t ms) {
  double cpu0 = cpu_seconds();
  uint64_t start = millis_since_start();
  while (millis_since_start() - start < ms) {
    if (key_ready()) read_key();
    dos_time();
  }
  double wall = double(millis_since_start() - start) / 1000.0;
  return (cpu_seconds() - cpu0) / wall * 100.0;
}

template <typename F>
double microseconds_each(int n, F f) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f();
  std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - t0;
  return d.count() / n;
}

}  // namespace

int main() {
  if (!start_xvfb()) {
    std::printf("SKIP: Xvfb could not be started\n");
    return 0;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  FrontEnd* front = make_sdl_frontend(error);
  if (!front || !machine_start(front, share_dir() + "font8x16.psf", error)) {
    std::fprintf(stderr, "idle_cpu: %s\n", error.c_str());
    stop_xvfb();
    return 1;
  }

  // A menu: a framed window on the text screen, the cursor hidden.
  save_text_screen();
  Window* w = open_window(wn_shadow, 6, 20, 40, 10, 0x1F, 0x1E);
  wn_title(w, " Main Menu ");
  for (int i = 0; i < 6; ++i) wn_puts(w, 2 + i, 4, "Exercise entry of the menu");
  bios_hide_cursor();
  std::printf("menu polling loop, 10 s:                    %5.2f%% of one core\n",
              idle_share(10000));

  // A line editor: the same screen with the cursor blinking in the window.
  bios_set_cursor(0, 12, 30);
  std::printf("editor with a blinking cursor, 10 s:        %5.2f%% of one core\n",
              idle_share(10000));

  // A typing screen: graphics with text in its text layer.
  set_video_mode(hw::mode_vga12);
  for (int y = 0; y < hw::gfx_height; y += 8) {
    set_color(y / 8 % 16);
    rectangle(rect_fill, 0, y, hw::gfx_width - 1, y + 7);
  }
  set_text_color(15);
  set_text_position(2, 2);
  out_text("The quick brown fox jumps over the lazy dog.");
  std::printf("typing-screen polling loop, 10 s:           %5.2f%% of one core\n",
              idle_share(10000));

  Frame frame;
  double render_us = microseconds_each(200, [&] { render_frame(frame, true); });
  double present_us = microseconds_each(200, [&] {
    machine_mark_changed();
    front->present();
  });
  std::printf("640x480 frame: render_frame %.0f us; render + texture upload + show %.0f us\n",
              render_us, present_us);

  machine_stop();
  delete front;
  stop_xvfb();
  return 0;
}
