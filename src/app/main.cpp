// Entry point: the front end and the machine, then the program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frontend_choice.h"
#include "control/main_loop.h"
#include "control/startup.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  install_signal_handlers();
  std::string error;
  int status = 0;
  FrontEnd* front = choose_front_end(error, status);
  if (!front) {
    std::fprintf(stderr, "keystrelle: %s\n", error.c_str());
    return status;
  }
  if (!machine_start(front, share_dir() + "font8x16.psf", error)) {
    machine_stop();
    std::fprintf(stderr, "keystrelle: %s\n", error.c_str());
    return 3;
  }
  std::atexit(machine_stop);
  set_quit_handler(leave_on_quit);  // the records are saved without waiting for any key
  return keystrelle_main(argc, argv);
}
